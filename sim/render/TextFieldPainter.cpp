#include "platform/uikit/Responder.h"
#include "platform/uikit/TextField.h"
#include "sim/render/ControlPainters.h"
#include "sim/render/TextFaces.h"
#include <cairo.h>

namespace ombrel::sim {

// Where the text starts and where the caret stands are the field's own answers, measured with the
// faces drawn here (installTextMeasure), so the caret ends the drawn run.
void paintTextField(cairo_t* cr, uikit::TextField& field, const quartz::Rect& bounds, double alpha)
{
    cairo_save(cr);
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_clip(cr);
    const std::string& shown = field.shownText();
    if (!shown.empty()) {
        selectFont(cr, field.font());
        const uikit::Color* colour = field.textColor();
        if (field.text().empty())
            cairo_set_source_rgba(cr, kPlaceholderGrey[0], kPlaceholderGrey[1], kPlaceholderGrey[2], alpha);
        else if (colour)
            cairo_set_source_rgba(cr, colour->red, colour->green, colour->blue, colour->alpha * alpha);
        else
            cairo_set_source_rgba(cr, 0, 0, 0, alpha);
        cairo_move_to(cr, field.textLeft(), centredBaseline(cr, bounds.origin.y, bounds.size.height));
        cairo_show_text(cr, shown.c_str());
    }
    if (uikit::isFirstResponder(&field)) {
        const quartz::Rect caret = field.caretRect();
        cairo_rectangle(cr, caret.origin.x, caret.origin.y, caret.size.width, caret.size.height);
        cairo_set_source_rgba(cr, kCaretBlue[0], kCaretBlue[1], kCaretBlue[2], alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace ombrel::sim
