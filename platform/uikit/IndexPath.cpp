/*
 * Registers the "NSIndexPath" runtime class and builds instances through it; make sets the row and
 * section. The registered class method returns such an object autoreleased. "isEqual:" compares
 * section and row.
 */
#include "platform/uikit/IndexPath.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace uikit {

namespace {

using runtime::Object;
using runtime::Sel;

IndexPath* P(Object* o) { return static_cast<IndexPath*>(o); }

// Declared ahead so that isEqual can check the other object's class before the function that
// registers isEqual is defined.
runtime::Class* indexPathClass();

Object* indexPathForRow(Object*, Sel, std::int32_t row, std::int32_t section)
{
    // Autoreleased, as the phone's convenience constructors answer.
    return runtime::autorelease(IndexPath::make(row, section).leak());
}
std::int32_t section(Object* o, Sel) { return P(o)->section; }
std::int32_t row(Object* o, Sel) { return P(o)->row; }
bool isEqual(Object* o, Sel, Object* other)
{
    // Null or any object that is not an index path compares unequal before the cast. Otherwise the
    // values decide: row 2 of section 0 equals any other row 2 of section 0, whether or not it is
    // the same object.
    return other && runtime::isKindOfClass(other, indexPathClass()) && *P(o) == *P(other);
}

runtime::Class* indexPathClass()
{
    static runtime::Class* cls = runtime::ClassBuilder("NSIndexPath", "NSObject")
                                     .instancesOf<IndexPath>()
                                     .classMethod("indexPathForRow:inSection:", &indexPathForRow)
                                     .method("section", &section)
                                     .method("row", &row)
                                     .method("isEqual:", &isEqual)
                                     .registerClass();
    return cls;
}

[[maybe_unused]] const bool g_registered = indexPathClass() != nullptr;

} // namespace

runtime::Ref<IndexPath> IndexPath::make(std::int32_t row, std::int32_t section)
{
    runtime::Ref<Object> fresh = runtime::alloc(indexPathClass());
    auto* path = P(fresh.get());
    path->row = row;
    path->section = section;
    return runtime::Ref<IndexPath>(path);
}

} // namespace uikit
