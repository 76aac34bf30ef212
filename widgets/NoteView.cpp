// "NoteView": the quick note's text view, a handwriting font over ruled lines.
#include "widgets/NoteView.h"
#include "widgets/Widgets.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/GraphicsContextStack.h"
#include "platform/uikit/TextView.h"
#include <algorithm>
#include <cmath>

namespace ombrel::widgets {

using runtime::Object;
using runtime::Sel;
using uikit::Rect;

namespace {

runtime::Class* g_noteViewClass = nullptr;

Object* initWithFrame(Object* self, Sel cmd, Rect frame)
{
    Object* made = runtime::sendSuper<Object*>(g_noteViewClass, self, cmd, frame);
    if (!made)
        return nullptr;
    auto* view = static_cast<uikit::TextView*>(made);
    view->setBackgroundColor(uikit::Color::clearColor());
    view->setFont(uikit::Font::make(kNoteFontName, kNoteFontSize).get());
    return made;
}

// The ruling, in the content's coordinates so that it scrolls with the text: enough lines for the
// whole content and one screen more, each half a point below the whole-point row it belongs to.
void drawRect(Object* self, Sel, Rect)
{
    auto* view = static_cast<uikit::TextView*>(self);
    quartz::GraphicsContext* context = uikit::currentGraphicsContext();
    quartz::contextSetRGBStrokeColor(context, kRuleWhite, kRuleWhite, kRuleWhite, 1.0f);
    quartz::contextSetLineWidth(context, 1.0f);
    quartz::contextBeginPath(context);
    const uikit::Font* font = view->font();
    const Rect bounds = view->bounds();
    const std::size_t count = ruledLineCount(font ? font->leading() : 0, view->contentSize().height, bounds.size.height);
    for (std::size_t i = 0; i < count; ++i) {
        const float y = ruledLineY(font->leading(), i);
        quartz::contextMoveToPoint(context, bounds.origin.x, y);
        quartz::contextAddLineToPoint(context, bounds.size.width, y);
    }
    if (count == 0)
        return;
    quartz::contextClosePath(context);
    quartz::contextStrokePath(context);
}

void dealloc(Object* self, Sel cmd) { runtime::sendSuper<void>(g_noteViewClass, self, cmd); }

} // namespace

std::size_t ruledLineCount(float leading, float contentHeight, float boundsHeight)
{
    const double n = (double(contentHeight) + double(boundsHeight)) / double(leading);
    // Not a number, negative or infinite draws nothing; past kMaxRuledLines the lines are far
    // below anything a person scrolls to, and the count must stay a number the loop can reach.
    if (!(n >= 1) || !std::isfinite(n))
        return 0;
    return static_cast<std::size_t>(std::min(n, double(kMaxRuledLines)));
}

float ruledLineY(float leading, std::size_t i) { return float(i) * leading + 0.5f + 6.0f; }

void registerNoteViewClass()
{
    if (g_noteViewClass || runtime::lookUpClass(kNoteViewClassName))
        return;
    runtime::Class* base = uikit::textViewClass();
    if (!base)
        return;
    g_noteViewClass = runtime::ClassBuilder(kNoteViewClassName, "UITextView")
                          .instancesOf<uikit::TextView>()
                          .method("initWithFrame:", &initWithFrame)
                          .method("drawRect:", &drawRect)
                          .method("dealloc", &dealloc)
                          .registerClass();
}

} // namespace ombrel::widgets
