#pragma once
// The current graphics context (the phone's UIGraphicsGetCurrentContext): whoever draws a view
// makes its context current around the view's "drawRect:"; nothing is current otherwise.

#include "platform/quartz/GraphicsContext.h"

namespace uikit {

quartz::GraphicsContext* currentGraphicsContext();

// Makes a context current for as long as it lives; the one before comes back after.
class GraphicsContextScope {
public:
    explicit GraphicsContextScope(quartz::GraphicsContext*);
    ~GraphicsContextScope();
    GraphicsContextScope(const GraphicsContextScope&) = delete;
    GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;

private:
    quartz::GraphicsContext* m_previous;
};

} // namespace uikit
