#pragma once
// The drawing calls a view's "drawRect:" makes into the current graphics context (the phone's
// CGContext functions, as far as views here draw): stroke colour, line width, and stroked paths of
// straight segments. A context is an interface: the renderer draws into cairo through one, tests
// record the calls with another.
//
// The free functions take the context as the phone's do and do nothing with none, as a call on a
// missing context does nothing there.

#include "platform/quartz/Geometry.h"

namespace quartz {

// A colour as drawing takes it: red, green, blue and alpha in [0, 1].
struct RGBA {
    Float red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const RGBA&) const = default;
};

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    virtual void setStrokeColor(RGBA) = 0;
    virtual void setLineWidth(Float) = 0;
    virtual void beginPath() = 0;
    virtual void moveToPoint(Point) = 0;
    virtual void addLineToPoint(Point) = 0;
    virtual void closePath() = 0;
    virtual void strokePath() = 0; // strokes the path and empties it
};

void contextSetRGBStrokeColor(GraphicsContext*, Float red, Float green, Float blue, Float alpha);
void contextSetLineWidth(GraphicsContext*, Float);
void contextBeginPath(GraphicsContext*);
void contextMoveToPoint(GraphicsContext*, Float x, Float y);
void contextAddLineToPoint(GraphicsContext*, Float x, Float y);
void contextClosePath(GraphicsContext*);
void contextStrokePath(GraphicsContext*);

} // namespace quartz
