/*
 * Registers "CALayer", whose runtime methods read and write a layer's model values and its
 * animation list directly, while the Layer member functions send those selectors so that a
 * replaced implementation is what runs. Adding an animation records its clock start and a serial,
 * and may schedule a completion on the time source at its end; that completion removes the entry
 * when removedOnCompletion is set and tells the delegate at once. Removing an animation tells the
 * delegate later, on the run loop, with finished false. A presentation starts from the model
 * values and lets each animation of a property, in insertion order, derive a new value from the
 * one before.
 */
#include "platform/quartz/Layer.h"
#include "platform/quartz/TimeSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <cassert>
#include <cmath>

namespace quartz {

namespace {

using runtime::Object;
using runtime::Sel;

// The implementations below are registered only on "CALayer", so the receiver is cast to Layer
// without a check.
Layer* self(Object* o) { return static_cast<Layer*>(o); }

// These touch the model directly; calling Layer's public accessors here would send the same
// selector again and recurse.
Point position(Object* o, Sel) { return self(o)->model().position; }
void setPosition(Object* o, Sel, Point p) { self(o)->model().position = p; }
Rect bounds(Object* o, Sel) { return self(o)->model().bounds; }
void setBounds(Object* o, Sel, Rect r) { self(o)->model().bounds = r; }
Transform3D transform(Object* o, Sel) { return self(o)->model().transform; }
void setTransform(Object* o, Sel, Transform3D t) { self(o)->model().transform = t; }
Float opacity(Object* o, Sel) { return self(o)->model().opacity; }
void setOpacity(Object* o, Sel, Float f) { self(o)->model().opacity = f; }
bool isHidden(Object* o, Sel) { return self(o)->model().hidden; }
void setHidden(Object* o, Sel, bool h) { self(o)->model().hidden = h; }
// The cast is not checked here; addAnimationDirect drops anything that is not a PropertyAnimation.
void addAnimation(Object* o, Sel, Object* animation, std::string key)
{
    self(o)->addAnimationDirect(static_cast<Animation*>(animation), key);
}
void removeAnimationForKey(Object* o, Sel, std::string key) { self(o)->removeAnimationDirect(key); }
void removeAllAnimations(Object* o, Sel) { self(o)->removeAllAnimationsDirect(); }
// A linear search by key. Several entries may share the empty key, and then the first one added is
// answered. The layer keeps ownership of what is returned.
Object* animationForKey(Object* o, Sel, std::string key)
{
    for (const Layer::Entry& e : self(o)->entries())
        if (e.key == key)
            return e.animation.get();
    return nullptr;
}
// Keys come back in insertion order, empty keys included.
std::vector<std::string> animationKeys(Object* o, Sel)
{
    std::vector<std::string> keys;
    for (const Layer::Entry& e : self(o)->entries())
        keys.push_back(e.key);
    return keys;
}

struct Selectors {
    Sel position { "position" }, setPosition { "setPosition:" }, bounds { "bounds" }, setBounds { "setBounds:" };
    Sel transform { "transform" }, setTransform { "setTransform:" }, opacity { "opacity" }, setOpacity { "setOpacity:" };
    Sel isHidden { "isHidden" }, setHidden { "setHidden:" }, addAnimation { "addAnimation:forKey:" };
    Sel removeAnimationForKey { "removeAnimationForKey:" }, removeAllAnimations { "removeAllAnimations" };
    Sel animationForKey { "animationForKey:" }, animationKeys { "animationKeys" };
    Sel animationDidStop { "animationDidStop:finished:" };
};

// Built once, on the first call, and shared by every later call.
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

} // namespace

void registerLayerStyleMethods(runtime::ClassBuilder&); // LayerStyle.cpp

namespace {

// The lambda runs only on the first call. registerClass answers null when "NSObject" is not yet
// registered or the name "CALayer" is taken, and that null is then kept for every later call.
runtime::Class* layerClass()
{
    static runtime::Class* cls = [] {
        runtime::ClassBuilder b("CALayer", "NSObject");
        b.instancesOf<Layer>()
            .method("position", &position)
            .method("setPosition:", &setPosition)
            .method("bounds", &bounds)
            .method("setBounds:", &setBounds)
            .method("transform", &transform)
            .method("setTransform:", &setTransform)
            .method("opacity", &opacity)
            .method("setOpacity:", &setOpacity)
            .method("isHidden", &isHidden)
            .method("setHidden:", &setHidden)
            .method("addAnimation:forKey:", &addAnimation)
            .method("removeAnimationForKey:", &removeAnimationForKey)
            .method("removeAllAnimations", &removeAllAnimations)
            .method("animationForKey:", &animationForKey)
            .method("animationKeys", &animationKeys);
        // The style accessors go into the same builder before registration, so they belong to
        // "CALayer" itself.
        registerLayerStyleMethods(b);
        return b.registerClass();
    }();
    return cls;
}

// Registers the class during static initialisation, not only when make() first runs.
[[maybe_unused]] const bool g_registered = layerClass() != nullptr;

// Tells an animation's delegate, on the run loop, that the animation stopped.
void tellDelegateLater(double time, const runtime::Ref<Animation>& animation, bool finished)
{
    // Without a time source or a delegate nothing is told. The lambda holds the animation
    // strongly, so it outlives its removal from the layer until the call runs.
    TimeSource* source = timeSource();
    if (!source || !animation->delegate)
        return;
    source->callAt(time, [animation, finished] {
        runtime::send<void>(animation->delegate.get(), sels().animationDidStop, animation.get(), finished);
    });
}

} // namespace

// The static_cast relies on "CALayer" allocating Layer objects.
runtime::Ref<Layer> Layer::make()
{
    auto object = runtime::alloc(layerClass());
    return runtime::Ref<Layer>(static_cast<Layer*>(object.get()));
}

Layer::~Layer() = default;

Point Layer::position() const { return runtime::send<Point>(this, sels().position); }
void Layer::setPosition(Point p) { runtime::send<void>(this, sels().setPosition, p); }
Rect Layer::bounds() const { return runtime::send<Rect>(this, sels().bounds); }
void Layer::setBounds(Rect r) { runtime::send<void>(this, sels().setBounds, r); }
Transform3D Layer::transform() const { return runtime::send<Transform3D>(this, sels().transform); }
void Layer::setTransform(const Transform3D& t) { runtime::send<void>(this, sels().setTransform, t); }
Float Layer::opacity() const { return runtime::send<Float>(this, sels().opacity); }
void Layer::setOpacity(Float f) { runtime::send<void>(this, sels().setOpacity, f); }
bool Layer::isHidden() const { return runtime::send<bool>(this, sels().isHidden); }
void Layer::setHidden(bool h) { runtime::send<void>(this, sels().setHidden, h); }
// The frame is built from the three sent getters, so replacing any one of them changes the frame
// too.
Rect Layer::frame() const { return frameOf(position(), bounds(), transform()); }

void Layer::addAnimation(Animation* animation, const std::string& key)
{
    runtime::send<void>(this, sels().addAnimation, animation, key);
}
void Layer::removeAnimationForKey(const std::string& key) { runtime::send<void>(this, sels().removeAnimationForKey, key); }
void Layer::removeAllAnimations() { runtime::send<void>(this, sels().removeAllAnimations); }
// The cast trusts the registered method to answer an Animation or null.
Animation* Layer::animationForKey(const std::string& key) const
{
    return static_cast<Animation*>(runtime::send<Object*>(this, sels().animationForKey, key));
}
std::vector<std::string> Layer::animationKeys() const { return runtime::send<std::vector<std::string>>(this, sels().animationKeys); }

// Anything that is not a property animation is dropped silently, and its delegate is never told.
void Layer::addAnimationDirect(Animation* animation, const std::string& key)
{
    auto* property = dynamic_cast<PropertyAnimation*>(animation);
    if (!property)
        return;
    runtime::Ref<Animation> keep(animation); // the caller may hold the only other reference
    // An empty key never replaces anything, so unkeyed animations pile up side by side.
    if (!key.empty())
        removeAnimationDirect(key);
    // One counter serves every layer and only grows, so a completion scheduled for one entry never
    // matches a later entry re-added under the same key.
    static std::uint64_t serials = 0;
    double now = currentMediaTime();
    // A positive beginTime is an absolute clock time, and zero or less means now. For example,
    // beginTime 0 with now 12.5 gives start 12.5.
    double start = animation->beginTime > 0 ? animation->beginTime : now;
    std::uint64_t serial = ++serials;
    m_animations.push_back({ key, keep, property, start, serial });

    // A completion is scheduled only when it has work to do: a removal or a delegate to tell. A
    // non-finite end, such as endless repetition, schedules nothing. For example, start 12.5 with
    // an active duration of 0.3 finishes at 12.8.
    double end = start + animation->activeDuration();
    TimeSource* source = timeSource();
    if (source && std::isfinite(end) && (animation->removedOnCompletion || animation->delegate)) {
        // The closure holds the layer weakly, so a pending completion neither keeps the layer
        // alive nor runs on a freed one.
        source->callAt(end, [weak = runtime::WeakRef<Layer>(this), serial] {
            if (runtime::Ref<Layer> layer = weak.strong())
                layer->finish(serial);
        });
    }
}

// The entry is found by serial, not key, because the key may hold another animation by now.
void Layer::finish(std::uint64_t serial)
{
    auto it = std::find_if(m_animations.begin(), m_animations.end(), [&](const Entry& e) { return e.serial == serial; });
    if (it == m_animations.end())
        return; // taken off before it ended
    // The local ref keeps the animation alive through the delegate call even when the entry held
    // the last reference. An animation that is not removed stays in the list, and its fill mode
    // decides what it shows afterwards.
    runtime::Ref<Animation> animation = it->animation;
    if (animation->removedOnCompletion)
        m_animations.erase(it);
    // Unlike a removal, a completion tells the delegate at once, with finished true.
    if (animation->delegate)
        runtime::send<void>(animation->delegate.get(), sels().animationDidStop, animation.get(), true);
}

// The delegate is told on the run loop at the current time, not during the removal call.
void Layer::takeOff(std::vector<Entry>::iterator it, bool finished)
{
    runtime::Ref<Animation> animation = it->animation;
    m_animations.erase(it);
    tellDelegateLater(currentMediaTime(), animation, finished);
}

void Layer::removeAnimationDirect(const std::string& key)
{
    auto it = std::find_if(m_animations.begin(), m_animations.end(), [&](const Entry& e) { return e.key == key; });
    if (it != m_animations.end())
        takeOff(it, false);
}

// Swapping the list out empties the layer before any delegate is told, and any pending completions
// then find no serial and do nothing.
void Layer::removeAllAnimationsDirect()
{
    std::vector<Entry> taken;
    taken.swap(m_animations);
    for (const Entry& e : taken)
        tellDelegateLater(currentMediaTime(), e.animation, false);
}

// Only the four animatable key paths have model values; any other key path gives an empty value.
AnimationValue Layer::modelValue(KeyPath key) const
{
    switch (key) {
    case KeyPath::Opacity:
        return m_model.opacity;
    case KeyPath::Transform:
        return m_model.transform;
    case KeyPath::Position:
        return m_model.position;
    case KeyPath::Bounds:
        return m_model.bounds;
    default:
        return {};
    }
}

// Each matching animation gets its local time (clock time minus start) and the value so far. An
// empty answer leaves the value unchanged, as outside the active time with no fill.
AnimationValue Layer::presentedValue(KeyPath key, double time) const
{
    AnimationValue value = modelValue(key);
    for (const Entry& e : m_animations)
        if (e.property->property() == key)
            if (std::optional<AnimationValue> v = e.property->valueAt(time - e.start, value))
                value = std::move(*v);
    return value;
}

// With no animations the model values are returned as they are. Otherwise the dereferences assume
// each animation answers a value of its property's type.
Presentation Layer::presentationAt(double time) const
{
    Presentation p { m_model.position, m_model.bounds, m_model.transform, m_model.opacity };
    if (m_animations.empty())
        return p;
    p.position = *presentedValue(KeyPath::Position, time).asPoint();
    p.bounds = *presentedValue(KeyPath::Bounds, time).asRect();
    p.transform = *presentedValue(KeyPath::Transform, time).asTransform();
    p.opacity = *presentedValue(KeyPath::Opacity, time).asFloat();
    return p;
}

// Uses currentMediaTime, the same clock the start times were taken from.
Presentation Layer::presentation() const { return presentationAt(currentMediaTime()); }

} // namespace quartz
