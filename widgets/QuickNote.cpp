#include "widgets/Widgets.h"

namespace ombrel::widgets {

void presentNoteInView(Object*, Sel) { }
void dismissNoteView(Object*, Sel, bool) { }
void noteDidCancel(Object*, Sel, Object*) { }
void noteDidSave(Object*, Sel, Object*) { }

} // namespace ombrel::widgets
