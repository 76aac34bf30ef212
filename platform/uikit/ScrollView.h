#pragma once
// "UIScrollView": a view whose bounds origin is the content offset, moved by a finger's drag.
//
// Registered (exact C++ types):
//   "contentOffset" Point()   "setContentOffset:" void(Point)   "setContentOffset:animated:" void(Point, bool)
//   "contentSize" / "setContentSize:" Size
//   "bounces", "alwaysBounceVertical", "showsVerticalScrollIndicator", "canCancelContentTouches",
//   "delaysContentTouches", "isScrollEnabled" bool() and their setters ("setBounces:" ...,
//   "setScrollEnabled:") void(bool)   "isDragging" bool()   "delegate" / "setDelegate:" Object*
// Sent to the delegate when it answers them: "scrollViewWillBeginDragging:", "scrollViewDidScroll:"
// void(Object* scrollView), "scrollViewDidEndDragging:willDecelerate:" void(Object*, bool).
//
// Dragging. The view carries a pan recogniser ("UIScrollViewPanGestureRecognizer"). A finger that
// travels more than kDragThreshold points up or down from where it went down starts a drag: the
// recogniser begins, which cancels the touch in the content when `canCancelContentTouches` (the
// touched view gets "touchesCancelled:withEvent:"), and the delegate hears
// "scrollViewWillBeginDragging:". When the content may not cancel its touches and the finger went
// down on a subview, the finger never scrolls. From then on the content follows the finger:
//
//   offset.y = offset at the start of the drag - (finger.y - finger.y at the start of the drag)
//
// Past either end (0 and contentSize.height - bounds height) the content moves at half the finger's
// speed when it bounces, and stops at the end when it does not. On the lift an offset past an end
// springs back to it (kBounceBackDuration, ease out); a drag that begins during the spring takes
// the content from where it is seen. Only vertical scrolling: the lists of this
// phone scroll up and down. There is no momentum after the lift and no scroll indicator is drawn.
//
// Ownership: the delegate is weak; the view owns its recogniser.

#include "platform/uikit/View.h"

namespace uikit {

inline constexpr Float kDragThreshold = 10;
inline constexpr double kBounceBackDuration = 0.3;

class ScrollView : public View {
public:
    static runtime::Ref<ScrollView> make(Rect frame); // "UIScrollView" + "initWithFrame:"

    Point contentOffset() const;
    void setContentOffset(Point);
    void setContentOffset(Point, bool animated);
    Size contentSize() const;
    void setContentSize(Size);
    bool isDragging() const { return m_scroll.dragging; }
    runtime::Object* delegate() const;
    void setDelegate(runtime::Object*);
    // The largest vertical offset at rest: the content's bottom at the view's bottom.
    Float maxOffsetY() const;

    struct ScrollState {
        Size contentSize;
        bool bounces = true;
        bool alwaysBounceVertical = false;
        bool showsVerticalScrollIndicator = true;
        bool canCancelContentTouches = true;
        bool delaysContentTouches = true;
        bool scrollEnabled = true;
        bool dragging = false;
        runtime::WeakRef<runtime::Object> delegate;
        Float dragStartOffsetY = 0; // the offset when the drag began
        Float dragStartFingerY = 0; // the finger then, in window coordinates
    };
    ScrollState& scrollState() { return m_scroll; }
    const ScrollState& scrollState() const { return m_scroll; }

    // The drag, driven by the pan recogniser; `fingerY` in window coordinates.
    bool canDrag(View* touched) const;
    void beginDrag(Float fingerY);
    void dragTo(Float fingerY);
    void endDrag();

protected:
    ~ScrollView() override;

private:
    ScrollState m_scroll;
};

runtime::Class* scrollViewClass(); // "UIScrollView"

} // namespace uikit
