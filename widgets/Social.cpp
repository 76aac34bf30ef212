#include "widgets/Widgets.h"

namespace ombrel::widgets {

void activatorFacebook(Object*, Sel) { }
void activatorTweet(Object*, Sel) { }

} // namespace ombrel::widgets
