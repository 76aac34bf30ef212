#include "platform/foundation/Shell.h"
#include "widgets/Widgets.h"

namespace ombrel::widgets {

// Ends SpringBoard, this library with it; launchd starts a fresh one, which comes up locked. Nothing
// after the call is relied on.
void activatorRespring(Object*, Sel) { foundation::system("killall SpringBoard"); }

} // namespace ombrel::widgets
