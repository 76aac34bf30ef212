/*
 * Routes a single finger's touches from screen points to views and gesture recognisers and keeps
 * the visible windows ordered by window level. Tracking holds the state of the touch in progress,
 * and the event and touch set it reuses. sendTouch picks the window and converts the point, and
 * deliver hit-tests on began. Each phase goes first to the recognisers of the hit view and its
 * ancestors and then, unless one has taken over, to the view. finishTouch resets the tracking
 * after ended or cancelled, and a layout pass follows every delivery and every run-loop turn.
 */
#include "platform/uikit/Application.h"
#include "platform/uikit/Responder.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/ViewSelectors.h"
#include <algorithm>

namespace uikit {

using runtime::Ref;

// State shared by sendTouch, deliver, cancelTouch, recognizerDidRecognize and finishTouch; touch
// being null means no touch is in progress.
struct Application::Tracking {
    Ref<Touch> touch;
    Ref<Event> event = Event::make();
    Ref<View> view;
    Ref<Window> window;
    std::vector<Ref<GestureRecognizer>> recognizers; // of the view and its ancestors, nearest first
    bool viewBegan = false;
    bool viewCancelled = false;
};

namespace {

// Layout runs after every turn of the run loop, as on the phone.
[[maybe_unused]] const bool g_layoutPass = [] {
    // Registered once at static initialisation; it also creates the shared application.
    RunLoop::main().setTurnObserver([] { Application::shared().layoutIfNeeded(); });
    return true;
}();

bool isTerminal(GestureState s) { return s == GestureState::Ended || s == GestureState::Cancelled || s == GestureState::Failed; }
// A recogniser in the Possible state never takes over; only one that cancels touches and has
// begun, changed or ended does.
bool takesOver(const GestureRecognizer& g)
{
    GestureState s = g.state();
    return g.cancelsTouchesInView && (s == GestureState::Began || s == GestureState::Changed || s == GestureState::Ended);
}

} // namespace

Application& Application::shared()
{
    static Application* app = new Application; // lives as long as the process
    return *app;
}

Application::Application()
    : m_tracking(new Tracking)
{
}

// Walks from the front so the top-most matching window wins.
Window* Application::windowAt(Point p) const
{
    // Only visible windows are listed.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if ((*it)->isUserInteractionEnabled() && quartz::rectContainsPoint((*it)->frame(), p))
            return it->get();
    return nullptr;
}

// Re-showing a window moves it rather than duplicating it. It goes after every window of the same
// or lower level, that is, to the front of its level. The first shown window becomes key even
// without makeKey.
void Application::windowDidShow(Window* window, bool makeKey)
{
    Ref<Window> keep(window);
    std::erase(m_windows, keep);
    Float level = window->m_windowLevel;
    auto at = std::find_if(m_windows.begin(), m_windows.end(), [&](const Ref<Window>& w) { return w->m_windowLevel > level; });
    m_windows.insert(at, keep);
    if (makeKey || !m_keyWindow)
        m_keyWindow = window;
}

void Application::windowDidHide(Window* window)
{
    Ref<Window> keep(window);
    // A touch held by the hidden window is cancelled first, while that window is still tracked.
    if (m_tracking->window == keep)
        cancelTouch();
    std::erase(m_windows, keep);
    if (m_keyWindow.get() == window)
        m_keyWindow = m_windows.empty() ? nullptr : m_windows.back().get();
}

View* Application::touchedView() const { return m_tracking->view.get(); }

bool Application::sendTouch(TouchPhase phase, Point p)
{
    if (phase == TouchPhase::Began)
        cancelTouch(); // even when the new touch lands on no window
    Window* window = phase == TouchPhase::Began ? windowAt(p) : m_tracking->window.get();
    if (!window)
        return false;
    // Converts screen to window coordinates by subtracting the window origin.
    Point origin = window->frame().origin;
    return deliver(window, phase, { p.x - origin.x, p.y - origin.y });
}

bool Application::cancelTouch()
{
    Tracking& t = *m_tracking;
    if (!t.touch)
        return false;
    // Replays the last location so the view and recognisers see where the finger was when
    // cancelled.
    return deliver(t.window.get(), TouchPhase::Cancelled, t.touch->location);
}

void Application::recognizerDidRecognize(GestureRecognizer* recognizer)
{
    Tracking& t = *m_tracking;
    if (!t.touch)
        return;
    // Ignores recognisers that do not belong to the current touch, such as those of a view hit by
    // an earlier touch.
    if (std::find(t.recognizers.begin(), t.recognizers.end(), Ref<GestureRecognizer>(recognizer)) == t.recognizers.end())
        return;
    // One gesture per touch, as on the phone without a delegate allowing two at once: the first
    // to begin or recognise fails the others still possible (a hold is no tap at its lift).
    for (const Ref<GestureRecognizer>& other : std::vector<Ref<GestureRecognizer>>(t.recognizers))
        if (other.get() != recognizer)
            other->failIfPossible();
    // The view gets touchesCancelled at most once per touch and only if it already had
    // touchesBegan.
    if (t.viewCancelled || !recognizer->cancelsTouchesInView)
        return;
    t.viewCancelled = true;
    if (t.viewBegan) {
        Ref<View> view = t.view;
        view->touchesCancelled(t.event->allTouches(), t.event.get());
    }
}

// Runs one phase inside an autorelease pool. Began starts tracking; other phases need a touch held
// by the same window.
bool Application::deliver(Window* window, TouchPhase phase, Point p)
{
    Tracking& t = *m_tracking;
    runtime::AutoreleasePool pool;
    double now = RunLoop::main().now();
    if (phase == TouchPhase::Began) {
        // A miss starts no tracking; any earlier touch was already cancelled by sendTouch.
        View* hit = window->hitTest(p, t.event.get());
        if (!hit)
            return false;
        t.touch = Touch::make();
        t.touch->previousLocation = p;
        t.touch->view = hit;
        t.touch->window = window;
        t.view = hit;
        t.window = window;
        t.recognizers.clear();
        // Collects enabled recognisers of the hit view and each ancestor, nearest first. The list
        // is fixed for the whole touch.
        for (View* v = hit; v; v = v->superview())
            for (const Ref<GestureRecognizer>& g : v->gestureRecognizers())
                if (g->isEnabled())
                    t.recognizers.push_back(g);
        t.viewBegan = t.viewCancelled = false;
        t.event->allTouches()->clear();
        t.event->allTouches()->add(t.touch.get());
    } else if (!t.touch || t.window.get() != window) {
        return false;
    } else {
        t.touch->previousLocation = t.touch->location;
    }
    // Local references keep the touch and view alive even if callbacks below finish or cancel the
    // touch.
    Ref<Touch> touch = t.touch;
    Ref<View> view = t.view;
    touch->location = p;
    touch->phase = phase;
    touch->timestamp = now;
    t.event->timestamp = now;

    // Recognisers already ended, cancelled or failed are skipped for the rest of the touch.
    for (std::size_t i = 0; i < t.recognizers.size(); ++i) {
        GestureRecognizer* g = t.recognizers[i].get();
        if (isTerminal(g->state()))
            continue;
        switch (phase) {
        case TouchPhase::Began:
            g->touchBegan(touch.get());
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            g->touchMoved(touch.get());
            break;
        case TouchPhase::Ended:
            g->touchEnded(touch.get());
            break;
        case TouchPhase::Cancelled:
            g->touchCancelled(touch.get());
            break;
        }
    }
    // Also catches takeover that happened without recognizerDidRecognize, checked after each
    // phase.
    if (!t.viewCancelled && std::any_of(t.recognizers.begin(), t.recognizers.end(), [](const auto& g) { return takesOver(*g); })) {
        t.viewCancelled = true;
        if (t.viewBegan)
            view->touchesCancelled(t.event->allTouches(), t.event.get());
    }
    if (!t.viewCancelled) {
        TouchSet* touches = t.event->allTouches();
        switch (phase) {
        case TouchPhase::Began:
            t.viewBegan = true;
            view->touchesBegan(touches, t.event.get());
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            view->touchesMoved(touches, t.event.get());
            break;
        case TouchPhase::Ended:
            view->touchesEnded(touches, t.event.get());
            break;
        case TouchPhase::Cancelled:
            view->touchesCancelled(touches, t.event.get());
            break;
        }
    }
    // Resets tracking after the view has seen its last phase.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        finishTouch();
    layoutIfNeeded();
    return true;
}

void Application::finishTouch()
{
    Tracking& t = *m_tracking;
    std::vector<Ref<GestureRecognizer>> recognizers;
    // Swapped out so callbacks from sequenceEnded find no current recognisers.
    recognizers.swap(t.recognizers);
    for (const Ref<GestureRecognizer>& g : recognizers)
        g->sequenceEnded();
    t.touch = nullptr;
    t.view = nullptr;
    t.window = nullptr;
    t.event->allTouches()->clear();
    recognizers.clear();
    t.recognizers.swap(recognizers); // keep the capacity for the next touch
}

void Application::layoutIfNeeded()
{
    // By index: layout may show or hide windows.
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        Ref<Window> w = m_windows[i];
        w->layoutIfNeeded();
    }
    checkFirstResponder();
}

} // namespace uikit
