#include "widgets/Widgets.h"

namespace ombrel::widgets {

void registerNoteViewClass() { }

} // namespace ombrel::widgets
