// Built into copies of the system library with one fault on purpose, for the safe mode's tests: one
// replacement throws, as a faulty library's would.
//   ombrel-test-crashing          SBAwayView "noteAssistantWillAppear": the voice assistant coming
//                                 up over the lock screen (`assistant on`) crashes SpringBoard
//   ombrel-test-crashing-at-lock  SBAwayController "activate" (OMBREL_THROW_AT_LOCK): every lock
//                                 screen, the first one at start included, crashes it
// Like the library's own replacements the fault goes in only when the library installs anything,
// so safe mode leaves it out too. Whichever of this and the library's initialiser runs first, the
// call reaches it: the library's replacement of the same method calls the one it replaced.
#include "platform/foundation/Exception.h"
#include "platform/runtime/Runtime.h"
#include "settings/SafeMode.h"

namespace {

#ifdef OMBREL_THROW_AT_LOCK
constexpr const char* kClass = "SBAwayController";
constexpr const char* kMethod = "activate";
#else
constexpr const char* kClass = "SBAwayView";
constexpr const char* kMethod = "noteAssistantWillAppear";
#endif

void throwing(runtime::Object*, runtime::Sel cmd)
{
    throw foundation::Exception("NSInternalInconsistencyException", "a faulty replacement of " + cmd.name());
}

[[gnu::constructor]] void installFault()
{
    if (ombrel::safeModeActive())
        return;
    if (runtime::Method* m = runtime::getInstanceMethod(runtime::lookUpClass(kClass), runtime::Sel(kMethod)))
        runtime::setImplementation(m, &throwing);
}

} // namespace
