// Built into a copy of the system library with one fault on purpose, for the safe mode's tests: its
// replacement of SBAwayView "noteAssistantWillAppear" throws, so the voice assistant coming up over
// the lock screen (`assistant on`) crashes SpringBoard. Like the library's own replacements it goes
// in only when the library installs anything, so safe mode leaves it out too. Whichever of this and
// the library's initialiser runs first, the call reaches it: the library's replacement of the same
// method calls the one it replaced.
#include "platform/foundation/Exception.h"
#include "platform/runtime/Runtime.h"
#include "settings/SafeMode.h"

namespace {

void throwingWillAppear(runtime::Object*, runtime::Sel)
{
    throw foundation::Exception("NSInternalInconsistencyException", "the assistant cannot appear over this lock screen");
}

[[gnu::constructor]] void installFault()
{
    if (ombrel::safeModeActive())
        return;
    if (runtime::Method* m = runtime::getInstanceMethod(runtime::lookUpClass("SBAwayView"), runtime::Sel("noteAssistantWillAppear")))
        runtime::setImplementation(m, &throwingWillAppear);
}

} // namespace
