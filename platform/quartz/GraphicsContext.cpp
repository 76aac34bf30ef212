/*
 * Each phone-style drawing function forwards to the context's virtual method, and returns without
 * drawing when handed a null context, so a view's "drawRect:" can run with no current context.
 */
#include "platform/quartz/GraphicsContext.h"

namespace quartz {

void contextSetRGBStrokeColor(GraphicsContext* c, Float red, Float green, Float blue, Float alpha)
{
    // The components go through as given; nothing here clamps them to [0, 1].
    if (c)
        c->setStrokeColor({ red, green, blue, alpha });
}
void contextSetLineWidth(GraphicsContext* c, Float width)
{
    if (c)
        c->setLineWidth(width);
}
void contextBeginPath(GraphicsContext* c)
{
    if (c)
        c->beginPath();
}
void contextMoveToPoint(GraphicsContext* c, Float x, Float y)
{
    if (c)
        c->moveToPoint({ x, y });
}
void contextAddLineToPoint(GraphicsContext* c, Float x, Float y)
{
    if (c)
        c->addLineToPoint({ x, y });
}
void contextClosePath(GraphicsContext* c)
{
    if (c)
        c->closePath();
}
void contextStrokePath(GraphicsContext* c)
{
    if (c)
        c->strokePath();
}

} // namespace quartz
