// A stand-in system library, loaded with `ombrel run --library`, with one fault on purpose for the
// invariants' tests: it keeps the status bar in the lock screen's black translucent style whatever
// is asked, so the home screen's status bar after an unlock is not the stock one.

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace {

using runtime::Object;
using runtime::Sel;

using RequestStyle = void (*)(Object*, Sel, std::int32_t, Object*);
RequestStyle g_previous = nullptr;

void stuckStyle(Object* self, Sel cmd, std::int32_t, Object* parameters)
{
    if (g_previous)
        g_previous(self, cmd, 1, parameters);
}

[[maybe_unused]] const bool g_loaded = [] {
    runtime::Method* m = runtime::getInstanceMethod(runtime::lookUpClass("UIStatusBar"), Sel("requestStyle:animationParameters:"));
    if (m)
        g_previous = reinterpret_cast<RequestStyle>(runtime::setImplementation(m, &stuckStyle));
    return true;
}();

} // namespace
