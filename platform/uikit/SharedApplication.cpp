/*
 * Registers "UIApplication" with a class method that answers one process-wide SharedApplication.
 * The object exposes currentBacklightLevel to the runtime as the ivar "_currentBacklightLevel", so
 * code that reads that ivar by name sees the C++ field.
 */
#include "platform/uikit/SharedApplication.h"
#include "platform/runtime/Runtime.h"

namespace uikit {

namespace {

using runtime::Object;
using runtime::Sel;

Object* sharedApplication(Object*, Sel) { return SharedApplication::shared(); }

runtime::Class* applicationClass()
{
    static runtime::Class* cls = runtime::ClassBuilder("UIApplication", "NSObject")
                                     .instancesOf<SharedApplication>()
                                     .classMethod("sharedApplication", &sharedApplication)
                                     .ivar<&SharedApplication::currentBacklightLevel>("_currentBacklightLevel")
                                     .registerClass();
    return cls;
}

// Registration happens during static initialisation, before any lookup of "UIApplication".
[[maybe_unused]] const bool g_registered = applicationClass() != nullptr;

} // namespace

SharedApplication* SharedApplication::shared()
{
    // Allocated through the runtime so it is an instance of the registered class, and the ivar
    // binding applies to it.
    static auto* application = static_cast<SharedApplication*>(runtime::alloc(applicationClass()).leak()); // never released
    return application;
}

} // namespace uikit
