// "UIScrollView": the content offset, bouncing and the drag.
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/Touch.h"
#include "platform/uikit/ViewSelectors.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>
#include <cmath>

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Built once by sels() and shared by every message this file sends.
struct Selectors {
    Sel contentOffset { "contentOffset" }, setContentOffset { "setContentOffset:" };
    Sel setContentOffsetAnimated { "setContentOffset:animated:" };
    Sel contentSize { "contentSize" }, setContentSize { "setContentSize:" };
    Sel delegate { "delegate" }, setDelegate { "setDelegate:" };
    Sel willBeginDragging { "scrollViewWillBeginDragging:" }, didScroll { "scrollViewDidScroll:" };
    Sel didEndDragging { "scrollViewDidEndDragging:willDecelerate:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// Unchecked downcast: each implementation below takes its receiver to be a ScrollView.
ScrollView* S(Object* o) { return static_cast<ScrollView*>(o); }

// Follows one finger and drives the view's drag; see ScrollView.h for when it begins.
class ScrollPan final : public GestureRecognizer {
public:
    // Records only where the finger went down and, weakly, which view it touched. Nothing moves
    // until touchMoved sees enough travel.
    void touchBegan(Touch* touch) override
    {
        m_touch = touch;
        m_startY = touch->location.y;
        m_touchedView = touch->view.get();
    }
    void touchMoved(Touch* touch) override
    {
        ScrollView* scroll = static_cast<ScrollView*>(view());
        // Only vertical travel counts. With a start at y = 100, a move to 110 waits (10 is not
        // more than kDragThreshold), while 111 starts the drag. Sideways movement never starts
        // one.
        if (state() == GestureState::Possible) {
            if (std::fabs(touch->location.y - m_startY) <= kDragThreshold)
                return;
            // Failing here lets the touched content keep the finger for the rest of the touch.
            if (!scroll || !scroll->canDrag(m_touchedView.get())) {
                setState(GestureState::Failed);
                return;
            }
            // Copied before setState(Began) so that the transition sees the view's current choice
            // about cancelling the content's touch.
            cancelsTouchesInView = scroll->scrollState().canCancelContentTouches;
            // Keeps the view alive through setState and beginDrag, which run content and delegate
            // code that may drop the last other reference.
            Ref<ScrollView> protect(scroll);
            setState(GestureState::Began); // cancels the content's touch first
            scroll->beginDrag(touch->location.y);
            return;
        }
        // Each move after the start reports Changed and moves the content.
        if (state() == GestureState::Began || state() == GestureState::Changed) {
            setState(GestureState::Changed);
            if (scroll)
                scroll->dragTo(touch->location.y);
        }
    }
    void touchEnded(Touch*) override { finish(GestureState::Ended); }
    void touchCancelled(Touch*) override { finish(GestureState::Cancelled); }

private:
    // Only a drag that began is ended on the view. A lift or cancel before the threshold just
    // fails the recogniser and leaves the content offset untouched.
    void finish(GestureState end)
    {
        if (state() == GestureState::Began || state() == GestureState::Changed) {
            setState(end);
            if (auto* scroll = static_cast<ScrollView*>(view()))
                scroll->endDrag();
        } else if (state() == GestureState::Possible) {
            setState(GestureState::Failed);
        }
    }

    Float m_startY = 0;
    runtime::WeakRef<View> m_touchedView;
};

// Registered on first use: the recogniser base class is registered by another file's initialiser.
runtime::Class* panClass()
{
    static runtime::Class* cls
        = runtime::ClassBuilder("UIScrollViewPanGestureRecognizer", "UIGestureRecognizer").instancesOf<ScrollPan>().registerClass();
    return cls;
}

Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    // The superclass's initializer runs first. A null result is passed back without touching the
    // object.
    Object* made = runtime::sendSuper<Object*>(scrollViewClass(), o, cmd, frame);
    if (!made)
        return nullptr;
    S(made)->state().clipsToBounds = true; // content outside the view is never seen
    // The local Ref is released when this function returns; the view's own reference keeps the
    // recogniser.
    Ref<Object> pan = runtime::alloc(panClass());
    S(made)->addGestureRecognizer(static_cast<GestureRecognizer*>(pan.get()));
    return made;
}

void setBounds(Object* o, Sel cmd, Rect bounds)
{
    // Compared before the super call, which replaces the model bounds. Only an origin change marks
    // layout; a size-only change does not.
    bool moved = S(o)->layer()->model().bounds.origin != bounds.origin;
    runtime::sendSuper<void>(scrollViewClass(), o, cmd, bounds);
    if (moved)
        S(o)->state().needsLayout = true; // what is visible changed
}

Point contentOffset(Object* o, Sel) { return S(o)->layer()->model().bounds.origin; }
// An unchanged offset returns early, so the delegate hears "scrollViewDidScroll:" only for real
// movement.
void setContentOffset(Object* o, Sel, Point offset)
{
    Rect bounds = S(o)->bounds();
    if (bounds.origin == offset)
        return;
    bounds.origin = offset;
    S(o)->setBounds(bounds);
    if (Object* delegate = S(o)->delegate(); delegate && runtime::respondsToSelector(delegate, sels().didScroll))
        runtime::send<void>(delegate, sels().didScroll, o);
}
void setContentOffsetAnimated(Object* o, Sel, Point offset, bool animated)
{
    // Without animation the plain setter is sent, so its early return and delegate call apply.
    if (!animated) {
        runtime::send<void>(o, sels().setContentOffset, offset);
        return;
    }
    // The same setter is sent inside View::animate with kBounceBackDuration and ease-out timing.
    View::animate(kBounceBackDuration, 0, AnimationCurve::EaseOut, [&] { runtime::send<void>(o, sels().setContentOffset, offset); });
}
Size contentSize(Object* o, Sel) { return S(o)->scrollState().contentSize; }
void setContentSize(Object* o, Sel, Size size) { S(o)->scrollState().contentSize = size; }
Object* delegate(Object* o, Sel) { return S(o)->scrollState().delegate.get(); }
void setDelegate(Object* o, Sel, Object* d) { S(o)->scrollState().delegate = d; }
bool isDragging(Object* o, Sel) { return S(o)->isDragging(); }

// The pointer-to-member template parameter selects the flag. Each registered getter or setter pair
// is a separate instantiation reading or writing one field of ScrollState.
template<bool ScrollView::ScrollState::*Flag>
bool getFlag(Object* o, Sel) { return S(o)->scrollState().*Flag; }
template<bool ScrollView::ScrollState::*Flag>
void setFlag(Object* o, Sel, bool value) { S(o)->scrollState().*Flag = value; }

using St = ScrollView::ScrollState;

// Forces registration at static initialisation, so "UIScrollView" exists before any lookup by
// name.
[[maybe_unused]] const bool g_registered = scrollViewClass() != nullptr;

} // namespace

runtime::Class* scrollViewClass()
{
    // The comma operator calls viewClass() first, so "UIView" is registered before it is named as
    // the superclass.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UIScrollView", "UIView"))
                                     .instancesOf<ScrollView>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("setBounds:", &setBounds)
                                     .method("contentOffset", &contentOffset)
                                     .method("setContentOffset:", &setContentOffset)
                                     .method("setContentOffset:animated:", &setContentOffsetAnimated)
                                     .method("contentSize", &contentSize)
                                     .method("setContentSize:", &setContentSize)
                                     .method("delegate", &delegate)
                                     .method("setDelegate:", &setDelegate)
                                     .method("isDragging", &isDragging)
                                     .method("bounces", &getFlag<&St::bounces>)
                                     .method("setBounces:", &setFlag<&St::bounces>)
                                     .method("alwaysBounceVertical", &getFlag<&St::alwaysBounceVertical>)
                                     .method("setAlwaysBounceVertical:", &setFlag<&St::alwaysBounceVertical>)
                                     .method("showsVerticalScrollIndicator", &getFlag<&St::showsVerticalScrollIndicator>)
                                     .method("setShowsVerticalScrollIndicator:", &setFlag<&St::showsVerticalScrollIndicator>)
                                     .method("canCancelContentTouches", &getFlag<&St::canCancelContentTouches>)
                                     .method("setCanCancelContentTouches:", &setFlag<&St::canCancelContentTouches>)
                                     .method("delaysContentTouches", &getFlag<&St::delaysContentTouches>)
                                     .method("setDelaysContentTouches:", &setFlag<&St::delaysContentTouches>)
                                     .method("isScrollEnabled", &getFlag<&St::scrollEnabled>)
                                     .method("setScrollEnabled:", &setFlag<&St::scrollEnabled>)
                                     .registerClass();
    return cls;
}

ScrollView::~ScrollView() = default;

Ref<ScrollView> ScrollView::make(Rect frame)
{
    // Makes sure the class is registered before View::make looks it up by name.
    scrollViewClass();
    Ref<View> v = View::make("UIScrollView", frame);
    return Ref<ScrollView>(static_cast<ScrollView*>(v.get()));
}

// These send messages rather than touching the state directly, so whatever implementation is
// registered for each selector is the one used.
Point ScrollView::contentOffset() const { return runtime::send<Point>(this, sels().contentOffset); }
void ScrollView::setContentOffset(Point p) { runtime::send<void>(this, sels().setContentOffset, p); }
void ScrollView::setContentOffset(Point p, bool animated) { runtime::send<void>(this, sels().setContentOffsetAnimated, p, animated); }
Size ScrollView::contentSize() const { return runtime::send<Size>(this, sels().contentSize); }
void ScrollView::setContentSize(Size s) { runtime::send<void>(this, sels().setContentSize, s); }
Object* ScrollView::delegate() const { return runtime::send<Object*>(this, sels().delegate); }
void ScrollView::setDelegate(Object* d) { runtime::send<void>(this, sels().setDelegate, d); }

// With a content height of 1000 and a view height of 480, this returns 520. Content 300 tall gives
// 0, never a negative offset.
Float ScrollView::maxOffsetY() const
{
    return std::max<Float>(0, contentSize().height - bounds().size.height);
}

bool ScrollView::canDrag(View* touched) const
{
    const ScrollState& s = m_scroll;
    if (!s.scrollEnabled)
        return false;
    // Content no taller than the view cannot be dragged unless alwaysBounceVertical is set;
    // content 480 tall in a 480-point view is refused.
    if (s.contentSize.height <= bounds().size.height && !s.alwaysBounceVertical)
        return false;
    // Content that keeps its touches keeps the finger too.
    return s.canCancelContentTouches || !touched || touched == this;
}

// Moves the model origin to the presented origin and drops the spring-back animation, so the drag
// starts from what the user sees and the content does not jump.
void ScrollView::beginDrag(Float fingerY)
{
    // A finger that catches the content while it springs back holds it where it is seen.
    if (layer()->animationForKey("bounds")) {
        Rect seen = presentation().bounds;
        layer()->removeAnimationForKey("bounds");
        Rect b = bounds();
        b.origin = seen.origin;
        setBounds(b);
    }
    m_scroll.dragging = true;
    // Read after any adjustment above and before the delegate runs. dragTo measures every later
    // move from these two values.
    m_scroll.dragStartOffsetY = contentOffset().y;
    m_scroll.dragStartFingerY = fingerY;
    Ref<ScrollView> protect(this);
    if (Object* d = delegate(); d && runtime::respondsToSelector(d, sels().willBeginDragging))
        runtime::send<void>(d, sels().willBeginDragging, static_cast<Object*>(this));
}

void ScrollView::dragTo(Float fingerY)
{
    if (!m_scroll.dragging)
        return;
    // Example: the drag started at offset 100 with the finger at 300. Moving the finger up to 250
    // gives wanted = 100 - (250 - 300) = 150.
    Float wanted = m_scroll.dragStartOffsetY - (fingerY - m_scroll.dragStartFingerY);
    Float top = 0, bottom = maxOffsetY();
    Float y = wanted;
    // Past an end, half the excess is applied when bouncing: a wanted offset of -40 becomes -20,
    // or stays pinned at 0 without bouncing. The same happens below maxOffsetY.
    if (wanted < top)
        y = m_scroll.bounces ? top + (wanted - top) * 0.5f : top;
    else if (wanted > bottom)
        y = m_scroll.bounces ? bottom + (wanted - bottom) * 0.5f : bottom;
    // The horizontal offset is carried over unchanged; only y follows the finger.
    setContentOffset(Point { contentOffset().x, y });
}

void ScrollView::endDrag()
{
    if (!m_scroll.dragging)
        return;
    // Cleared before the delegate runs, so it sees isDragging as false. willDecelerate is always
    // false because no momentum follows.
    m_scroll.dragging = false;
    Ref<ScrollView> protect(this);
    if (Object* d = delegate(); d && runtime::respondsToSelector(d, sels().didEndDragging))
        runtime::send<void>(d, sels().didEndDragging, static_cast<Object*>(this), false);
    Point offset = contentOffset();
    // An offset of -20 rests at 0 and springs back with animation. An offset already inside the
    // range is left alone.
    Float rest = std::clamp<Float>(offset.y, 0, maxOffsetY());
    if (rest != offset.y)
        setContentOffset(Point { offset.x, rest }, true);
}

} // namespace uikit
