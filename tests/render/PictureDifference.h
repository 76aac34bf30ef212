#pragma once
// Comparing two pictures of the screen (2 pixels per point) around one element: how many pixels
// differ inside its frame and outside it, so a test can show that an element is drawn in its own
// frame and nowhere else.

#include "platform/quartz/Geometry.h"
#include "platform/uikit/View.h"
#include "sim/render/Picture.h"

namespace rendertest {

// Pixels whose centres lie inside / outside `r` and differ between the pictures.
struct Difference {
    int inside = 0, outside = 0, area = 0;
};

inline Difference compare(const ombrel::sim::Picture& a, const ombrel::sim::Picture& b, const quartz::Rect& r)
{
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool in = quartz::rectContainsPoint(r, { (x + 0.5f) / 2, (y + 0.5f) / 2 });
            d.area += in;
            if (a.at(x, y) != b.at(x, y))
                ++(in ? d.inside : d.outside);
        }
    return d;
}

// Where a view is presented, in screen points (every window lies at the screen's origin).
inline quartz::Rect onScreen(uikit::View& view)
{
    quartz::Rect frame = view.presentedFrame();
    if (uikit::View* parent = view.superview())
        frame.origin = parent->convertPointTo(frame.origin, nullptr);
    return frame;
}

} // namespace rendertest
