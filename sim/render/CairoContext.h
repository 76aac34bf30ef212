#pragma once
// A view's "drawRect:" drawing into cairo: the graphics context the painter makes current around
// the call, in the view's own coordinates (the cairo matrix the painter set for the view).

#include "platform/quartz/GraphicsContext.h"
#include <cairo.h>

namespace ombrel::sim {

class CairoContext final : public quartz::GraphicsContext {
public:
    CairoContext(cairo_t* cr, double alpha)
        : m_cr(cr)
        , m_alpha(alpha)
    {
    }
    void setStrokeColor(quartz::RGBA c) override { m_stroke = c; }
    void setLineWidth(quartz::Float w) override { m_lineWidth = w; }
    void beginPath() override { cairo_new_path(m_cr); }
    void moveToPoint(quartz::Point p) override { cairo_move_to(m_cr, p.x, p.y); }
    void addLineToPoint(quartz::Point p) override { cairo_line_to(m_cr, p.x, p.y); }
    void closePath() override { cairo_close_path(m_cr); }
    void strokePath() override
    {
        cairo_set_source_rgba(m_cr, m_stroke.red, m_stroke.green, m_stroke.blue, m_stroke.alpha * m_alpha);
        cairo_set_line_width(m_cr, m_lineWidth);
        cairo_stroke(m_cr);
    }

private:
    cairo_t* m_cr;
    double m_alpha;
    quartz::RGBA m_stroke { 0, 0, 0, 1 };
    quartz::Float m_lineWidth = 1;
};

} // namespace ombrel::sim
