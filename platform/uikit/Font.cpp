/*
 * Registers the "UIFont" runtime class and builds fonts through it. make allocates an instance and
 * sets its name and size. systemFont and boldSystemFont pass fixed face names, and the registered
 * class methods return those fonts autoreleased. The name, size and leading are also registered as
 * instance methods, so runtime senders can read them.
 */
#include "platform/uikit/Font.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <cmath>

namespace uikit {

namespace {

using runtime::Object;
using runtime::Sel;

Object* fontWithName(Object*, Sel, std::string name, Float size) { return runtime::autorelease(Font::make(std::move(name), size).leak()); }
Object* systemFontOfSize(Object*, Sel, Float size) { return runtime::autorelease(Font::systemFont(size).leak()); }
Object* boldSystemFontOfSize(Object*, Sel, Float size) { return runtime::autorelease(Font::boldSystemFont(size).leak()); }

// Rounds pointSize times kLeadingFactor to whole points. For example, 17 × 1.3 = 22.1 gives 22,
// and 12 × 1.3 = 15.6 gives 16.
Float leading(Object* o, Sel) { return std::round(static_cast<Font*>(o)->pointSize * kLeadingFactor); }
std::string fontName(Object* o, Sel) { return static_cast<Font*>(o)->name; }
Float pointSize(Object* o, Sel) { return static_cast<Font*>(o)->pointSize; }

runtime::Class* fontClass()
{
    static runtime::Class* cls = runtime::ClassBuilder("UIFont", "NSObject")
                                     .instancesOf<Font>()
                                     .classMethod("fontWithName:size:", &fontWithName)
                                     .classMethod("systemFontOfSize:", &systemFontOfSize)
                                     .classMethod("boldSystemFontOfSize:", &boldSystemFontOfSize)
                                     .method("leading", &leading)
                                     .method("fontName", &fontName)
                                     .method("pointSize", &pointSize)
                                     .registerClass();
    return cls;
}

[[maybe_unused]] const bool g_registered = fontClass() != nullptr;

} // namespace

runtime::Ref<Font> Font::make(std::string name, Float pointSize)
{
    auto object = runtime::alloc(fontClass());
    auto* f = static_cast<Font*>(object.get());
    f->name = std::move(name);
    f->pointSize = pointSize;
    return runtime::Ref<Font>(f);
}

Float Font::leading() const
{
    // The selector is built once. The value comes from sending "leading" through the runtime, so
    // it answers whatever the class has registered for that selector rather than computing here.
    static const runtime::Sel sel("leading");
    return runtime::send<Float>(this, sel);
}

runtime::Ref<Font> Font::systemFont(Float pointSize) { return make(kSystemFontName, pointSize); }
runtime::Ref<Font> Font::boldSystemFont(Float pointSize) { return make(kBoldSystemFontName, pointSize); }

} // namespace uikit
