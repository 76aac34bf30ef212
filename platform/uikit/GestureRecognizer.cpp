// The recogniser base: targets, states and registration of the recogniser classes.
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Touch.h"
#include "platform/uikit/View.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// These are unchecked downcasts: each registered function assumes the receiver is an instance of
// the class it was registered on.
GestureRecognizer* G(Object* o) { return static_cast<GestureRecognizer*>(o); }
template<class T>
T* As(Object* o) { return static_cast<T*>(o); }

// Returns the receiver, so make keeps the object it allocated. A missing target or action adds
// nothing, and the recogniser then starts with no targets.
Object* initWithTarget(Object* o, Sel, Object* target, Sel action)
{
    if (target && action)
        G(o)->addTarget(target, action);
    return o;
}
void addTarget(Object* o, Sel, Object* target, Sel action) { G(o)->addTarget(target, action); }
std::int32_t state(Object* o, Sel) { return static_cast<std::int32_t>(G(o)->state()); }
Object* view(Object* o, Sel) { return G(o)->view(); }
bool isEnabled(Object* o, Sel) { return G(o)->isEnabled(); }
void setEnabled(Object* o, Sel, bool e) { G(o)->setEnabled(e); }
Point locationInView(Object* o, Sel, Object* v) { return G(o)->locationInView(static_cast<View*>(v)); }

std::uint32_t numberOfTaps(Object* o, Sel) { return As<TapGestureRecognizer>(o)->numberOfTapsRequired; }
// Through this setter a tap count of zero is stored as 1.
void setNumberOfTaps(Object* o, Sel, std::uint32_t n) { As<TapGestureRecognizer>(o)->numberOfTapsRequired = n > 0 ? n : 1; }
double minimumPressDuration(Object* o, Sel) { return As<LongPressGestureRecognizer>(o)->minimumPressDuration; }
void setMinimumPressDuration(Object* o, Sel, double d) { As<LongPressGestureRecognizer>(o)->minimumPressDuration = d; }
quartz::Float allowableMovement(Object* o, Sel) { return As<LongPressGestureRecognizer>(o)->allowableMovement; }
void setAllowableMovement(Object* o, Sel, quartz::Float m) { As<LongPressGestureRecognizer>(o)->allowableMovement = m; }
std::uint32_t direction(Object* o, Sel) { return As<SwipeGestureRecognizer>(o)->direction; }
void setDirection(Object* o, Sel, std::uint32_t d) { As<SwipeGestureRecognizer>(o)->direction = d; }

// Registers the base class before the three subclasses that name it as their superclass. Each
// subclass declares its own C++ instance type.
[[maybe_unused]] const bool g_registered = [] {
    runtime::ClassBuilder("UIGestureRecognizer", "NSObject")
        .method("initWithTarget:action:", &initWithTarget)
        .method("addTarget:action:", &addTarget)
        .method("state", &state)
        .method("view", &view)
        .method("isEnabled", &isEnabled)
        .method("setEnabled:", &setEnabled)
        .method("locationInView:", &locationInView)
        .registerClass();
    runtime::ClassBuilder("UITapGestureRecognizer", "UIGestureRecognizer")
        .instancesOf<TapGestureRecognizer>()
        .method("numberOfTapsRequired", &numberOfTaps)
        .method("setNumberOfTapsRequired:", &setNumberOfTaps)
        .registerClass();
    runtime::ClassBuilder("UILongPressGestureRecognizer", "UIGestureRecognizer")
        .instancesOf<LongPressGestureRecognizer>()
        .method("minimumPressDuration", &minimumPressDuration)
        .method("setMinimumPressDuration:", &setMinimumPressDuration)
        .method("allowableMovement", &allowableMovement)
        .method("setAllowableMovement:", &setAllowableMovement)
        .registerClass();
    runtime::ClassBuilder("UISwipeGestureRecognizer", "UIGestureRecognizer")
        .instancesOf<SwipeGestureRecognizer>()
        .method("direction", &direction)
        .method("setDirection:", &setDirection)
        .registerClass();
    return true;
}();

} // namespace

// Answers null when the name is unknown or is not a subclass of "UIGestureRecognizer". Otherwise
// the new instance is initialised by sending "initWithTarget:action:" through the runtime.
Ref<GestureRecognizer> GestureRecognizer::make(std::string_view className, Object* target, Sel action)
{
    runtime::Class* base = runtime::lookUpClass("UIGestureRecognizer");
    runtime::Class* cls = runtime::lookUpClass(className);
    if (!cls || !runtime::isSubclassOf(cls, base))
        return nullptr;
    Ref<Object> fresh = runtime::alloc(cls);
    static const Sel init("initWithTarget:action:");
    return Ref<GestureRecognizer>(G(runtime::send<Object*>(fresh.get(), init, target, action)));
}

GestureRecognizer::~GestureRecognizer() = default;

// Disabling mid-gesture moves Began or Changed to Cancelled, which sends the actions, and then
// resets to Possible. An Ended or Failed recogniser is reset without actions. Enabling only sets
// the flag.
void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled && m_state != GestureState::Possible) {
        if (m_state == GestureState::Began || m_state == GestureState::Changed)
            setState(GestureState::Cancelled);
        reset();
    }
}

void GestureRecognizer::addTarget(Object* target, Sel action)
{
    if (target && action)
        m_targets.push_back({ target, action });
}

// With no watched touch, or once that touch has gone, answers the zero point.
Point GestureRecognizer::locationInView(View* v) const
{
    Touch* touch = m_touch.get();
    return touch ? touch->locationInView(v) : Point {};
}

// A gesture in progress is cancelled with its actions sent, and one still Possible fails silently.
// Ended, Cancelled and Failed stay as they are until sequenceEnded.
void GestureRecognizer::touchCancelled(Touch*)
{
    if (m_state == GestureState::Began || m_state == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (m_state == GestureState::Possible)
        setState(GestureState::Failed);
}

// Possible, Began and Changed are left untouched, so a continuous gesture still under way keeps
// its state.
void GestureRecognizer::sequenceEnded()
{
    if (m_state == GestureState::Ended || m_state == GestureState::Cancelled || m_state == GestureState::Failed)
        reset();
}

void GestureRecognizer::failIfPossible()
{
    if (m_state == GestureState::Possible)
        setState(GestureState::Failed);
}

// Possible and Failed only record the state. Every other state notifies the targets, and Began and
// Ended first tell the application.
void GestureRecognizer::setState(GestureState state)
{
    m_state = state;
    if (state == GestureState::Possible || state == GestureState::Failed)
        return;
    Ref<GestureRecognizer> protect(this); // an action may remove us from our view
    if (state == GestureState::Began || state == GestureState::Ended)
        Application::shared().recognizerDidRecognize(this);
    // The loop indexes and copies each entry rather than iterating, so an action that adds targets
    // cannot invalidate it. Targets added during the loop are also sent to, because the size is
    // re-read each time.
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        Target target = m_targets[i];
        // Targets whose object has gone are skipped but stay in the list.
        if (Object* object = target.target.get())
            runtime::send<void>(object, target.action, static_cast<Object*>(this));
    }
}

void GestureRecognizer::reset() { m_state = GestureState::Possible; }

} // namespace uikit
