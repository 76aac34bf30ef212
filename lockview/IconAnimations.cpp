// The icons appear when the thumb is grabbed, go when it is let go, and fall off the screen when a
// release unlocks or opens the camera. Animations only: frames and stored transforms never change,
// and each animation holds its end state, so what shows is the last animation on each layer.
#include "lockview/IconAnimations.h"
#include "core/SystemSelectors.h"
#include "lockview/OmbrelView.h"
#include "platform/foundation/Random.h"
#include "platform/quartz/TimingFunction.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Send.h"
#include "settings/SettingsValues.h"
#include <array>

namespace ombrel {

using quartz::KeyframeAnimation;
using quartz::Transform3D;
using quartz::Transform3DScale;
using runtime::Object;
using runtime::Sel;

namespace {

// Looks up a shared timing curve by name; each builder below passes one curve per interval between
// its keyframe values.
quartz::TimingFunction* curve(const char* name) { return quartz::TimingFunction::named(name); }

// Builds a transform keyframe animation that is kept on the layer and holds its last value once it
// ends, so the layer goes on showing the end state although its stored transform never changes.
// `timing` needs one entry per interval, for example three curves for four values. No duration is
// set here; rainIconsDownToPoint sets its own.
Ref<KeyframeAnimation> transformKeyframes(std::vector<quartz::AnimationValue> values, std::vector<Float> keyTimes,
    std::vector<Ref<quartz::TimingFunction>> timing)
{
    auto a = KeyframeAnimation::make("transform");
    a->values = std::move(values);
    a->keyTimes = std::move(keyTimes);
    a->timingFunctions = std::move(timing);
    a->fillMode = quartz::FillMode::Forwards;
    a->removedOnCompletion = false;
    return a;
}

// Scales x and y by s and z by z, which defaults to 1; with s = 0 and z = 0 the layer collapses to
// nothing on all three axes.
Transform3D scaled(const Transform3D& t, Float s, Float z = 1) { return Transform3DScale(t, s, s, z); }

// A 0.15 s opacity change that is never removed and fills both ways: the layer shows `from` as
// soon as it is added and keeps `to` after it ends.
Ref<quartz::BasicAnimation> fade(Float from, Float to)
{
    auto a = quartz::BasicAnimation::make("opacity");
    a->beginTime = 0;
    a->duration = 0.15;
    a->fromValue = from;
    a->toValue = to;
    a->removedOnCompletion = false;
    a->fillMode = quartz::FillMode::Both;
    a->additive = false;
    return a;
}

} // namespace

// Clears the layer first, then reads its stored transform: the icon grows from nothing past 1.1,
// dips to 0.9 and settles on the stored transform, at key times 0, 0.4, 0.6 and 0.8.
Ref<KeyframeAnimation> bounceInAnimationWithLayer(quartz::Layer* layer)
{
    layer->removeAllAnimations();
    Transform3D t = layer->transform();
    using namespace quartz;
    return transformKeyframes({ scaled(t, 0, 0), scaled(t, 1.1f), scaled(t, 0.9f), t }, { 0, 0.4f, 0.6f, 0.8f },
        { curve(kCAMediaTimingFunctionEaseOut), curve(kCAMediaTimingFunctionEaseInEaseOut), curve(kCAMediaTimingFunctionEaseInEaseOut) });
}

// Also clears the layer first: the icon swells to 1.2 and shrinks to nothing at 0.4 and 0.6, and
// the held end keeps it invisible while its view is still unhidden.
Ref<KeyframeAnimation> bounceOutAnimationWithLayer(quartz::Layer* layer)
{
    layer->removeAllAnimations();
    Transform3D t = layer->transform();
    using namespace quartz;
    return transformKeyframes({ t, scaled(t, 1.2f), scaled(t, 0) }, { 0, 0.4f, 0.6f },
        { curve(kCAMediaTimingFunctionEaseOut), curve(kCAMediaTimingFunctionEaseInEaseOut) });
}

// Grows the icon to 1.15; normalizeZoomedIconLayer takes it back from 1.15. Unlike the bounce
// builders, these four leave any other animations on the layer.
Ref<KeyframeAnimation> zoomInIconLayer(quartz::Layer* layer)
{
    Transform3D t = layer->transform();
    return transformKeyframes({ t, scaled(t, 1.15f) }, { 0, 0.4f }, { curve(quartz::kCAMediaTimingFunctionEaseIn) });
}

// Shrinks the icon to 0.9; normalizeIconLayer takes it back from 0.9 to the stored transform.
Ref<KeyframeAnimation> zoomOutIconLayer(quartz::Layer* layer)
{
    Transform3D t = layer->transform();
    return transformKeyframes({ t, scaled(t, 0.9f) }, { 0, 0.4f }, { curve(quartz::kCAMediaTimingFunctionEaseOut) });
}

Ref<KeyframeAnimation> normalizeIconLayer(quartz::Layer* layer)
{
    Transform3D t = layer->transform();
    return transformKeyframes({ scaled(t, 0.9f), t }, { 0, 0.4f }, { curve(quartz::kCAMediaTimingFunctionEaseOut) });
}

Ref<KeyframeAnimation> normalizeZoomedIconLayer(quartz::Layer* layer)
{
    Transform3D t = layer->transform();
    return transformKeyframes({ scaled(t, 1.15f), t }, { 0, 0.4f }, { curve(quartz::kCAMediaTimingFunctionEaseOut) });
}

Ref<quartz::BasicAnimation> fadeInIcon(Float a) { return fade(0, a); }
Ref<quartz::BasicAnimation> fadeOutIcon(Float a) { return fade(a, 0); }

// Three random draws: r1 for the extra fall, r2 for the scale and r3 for the curve. The animation
// starts from the identity, not from the layer's stored transform.
Ref<KeyframeAnimation> rainIconsDownToPoint(Point p)
{
    std::uint32_t r1 = foundation::arc4random();
    std::uint32_t r2 = foundation::arc4random();
    using namespace quartz;
    const std::array<const char*, 5> curves { kCAMediaTimingFunctionLinear, kCAMediaTimingFunctionEaseIn,
        kCAMediaTimingFunctionEaseOut, kCAMediaTimingFunctionEaseInEaseOut, kCAMediaTimingFunctionDefault };
    std::uint32_t r3 = foundation::arc4random();
    // The fall is p.y plus 75 to 574 points: with p.y = 168 and r1 % 500 = 100, ty = 343.
    Float ty = p.y + 75.0f + Float(r1 % 500);
    // r2 / 2^32 lies in [0, 1), so the scale lies in [0, 2.5): the icon may shrink or grow as it
    // falls.
    Float s = Float(double(r2) / 4294967296.0 * 2.5);
    Transform3D fall = Transform3DScale(Transform3DMakeTranslation(0, ty, 0), s, s, 1);
    // One of the five curves by r3 % 5, so each icon falls at its own pace.
    auto a = transformKeyframes({ Transform3DIdentity, fall }, { 0.0f, 1.0f }, { curve(curves[r3 % 5]) });
    a->duration = 0.3;
    a->repeatCount = 0;
    a->autoreverses = false;
    return a;
}

namespace {

enum class Style { Zoom, Fade, None };

// Any other value, a missing one included, gives None: the icons are only unhidden, with no
// animation.
Style iconStyle(const foundation::Value& settings)
{
    std::string style = settingString(settings, "kIconAnimation");
    return style == "_zoom" ? Style::Zoom : style == "_fade" ? Style::Fade : Style::None;
}

// The alpha an icon fades to and from: the lock buttons have their own.
Float restingAlpha(const OmbrelView& view, std::int32_t tag)
{
    const char* key = tag == view.kUnlock || tag == view.kCam ? "kLockButtonsAlpha" : "kIconOpacity";
    return Float(settingReal(view.ombrelSettings, key));
}

OmbrelView* self_(Object* o) { return static_cast<OmbrelView*>(o); }
quartz::Layer* layer_(Object* o) { return static_cast<quartz::Layer*>(o); }

// The builders as runtime methods, for code that reaches them by name: the caller gets an
// autoreleased animation.
template<Ref<KeyframeAnimation> (*Build)(quartz::Layer*)>
Object* layerBuilder(Object*, Sel, Object* layer)
{
    // A null layer gives null. Otherwise the Ref gives up its reference to the autorelease pool,
    // so the caller does not own the result.
    return layer ? runtime::autorelease(Build(layer_(layer)).leak()) : nullptr;
}
template<Ref<quartz::BasicAnimation> (*Build)(Float)>
Object* alphaBuilder(Object*, Sel, Float a) { return runtime::autorelease(Build(a).leak()); }
Object* rainBuilder(Object*, Sel, Point p) { return runtime::autorelease(rainIconsDownToPoint(p).leak()); }

void animateIconsInImp(Object* self, Sel) { self_(self)->animateIconsIn(); }
void animateIconsOutImp(Object* self, Sel) { self_(self)->animateIconsOut(); }
void rainDownIconsImp(Object* self, Sel) { self_(self)->rainDownIcons(); }

} // namespace

namespace {

// Every icon view in subview order, made visible (hidden flag cleared), animated in the style.
template<class Animate>
void showIcons(OmbrelView& view, Animate animate)
{
    Style style = iconStyle(view.ombrelSettings);
    // Walks a copy of the subview list; only views whose tag isIconTag accepts are touched.
    for (const auto& v : std::vector(view.subviews())) {
        std::int32_t tag = v->tag();
        if (!view.isIconTag(tag))
            continue;
        v->setHidden(false);
        // The resting alpha is used only by the fade; the zoom ignores it.
        animate(v->layer(), style, restingAlpha(view, tag));
    }
}

} // namespace

void OmbrelView::animateIconsIn()
{
    showIcons(*this, [](quartz::Layer* layer, Style style, Float alpha) {
        // Clears whatever is held from an earlier bounce out, fade out or fall, so the new
        // appearance is what shows.
        layer->removeAllAnimations();
        if (style == Style::Zoom)
            layer->addAnimation(bounceInAnimationWithLayer(layer).get(), "iconBounceIn");
        else if (style == Style::Fade)
            layer->addAnimation(fadeInIcon(alpha).get(), "fadeInIcon");
    });
    // Marks that an animate-out is due; animateIconsOut and rainDownIcons clear the mark.
    shouldAnimateIconsOut = true;
}

// The layers keep their animations: the bounce out starts from a clean layer by itself.
void OmbrelView::animateIconsOut()
{
    // A fade out is added over the held fade in; being the later animation, it decides what shows.
    showIcons(*this, [](quartz::Layer* layer, Style style, Float alpha) {
        if (style == Style::Zoom)
            layer->addAnimation(bounceOutAnimationWithLayer(layer).get(), "iconBounceOut");
        else if (style == Style::Fade)
            layer->addAnimation(fadeOutIcon(alpha).get(), "fadeOutIcon");
    });
    shouldAnimateIconsOut = false;
}

void OmbrelView::rainDownIcons()
{
    Float h = frame().size.height;
    for (const auto& v : std::vector(subviews())) {
        std::int32_t tag = v->tag();
        // The track falls with the icons.
        if (!isIconTag(tag) && tag != kTrack)
            continue;
        // The view's top edge reaches the bottom of the lock view before the random extra fall.
        Point p { 0, h - v->frame().origin.y };
        // With h = 568 and origin.y = 400, p.y = 168. Added without clearing, the fall is the
        // layer's last animation and holds at its end.
        v->layer()->addAnimation(rainIconsDownToPoint(p).get(), "zoomIconsOut");
    }
    // Both marks are cleared, so no animate-out follows the fall.
    shouldAnimateIconsOut = false;
    shouldRainDownIcons = false;
}

void OmbrelView::addAnimationMethods(runtime::ClassBuilder& builder)
{
    // Each builder is registered under its own selector name and returns an autoreleased
    // animation; the last three entries run the view's own animations.
    builder.method("bounceInAnimationWithLayer:", &layerBuilder<&bounceInAnimationWithLayer>)
        .method("bounceOutAnimationWithLayer:", &layerBuilder<&bounceOutAnimationWithLayer>)
        .method("zoomInIconLayer:", &layerBuilder<&zoomInIconLayer>)
        .method("zoomOutIconLayer:", &layerBuilder<&zoomOutIconLayer>)
        .method("normalizeIconLayer:", &layerBuilder<&normalizeIconLayer>)
        .method("normalizeZoomedIconLayer:", &layerBuilder<&normalizeZoomedIconLayer>)
        .method("fadeInIcon:", &alphaBuilder<&fadeInIcon>)
        .method("fadeOutIcon:", &alphaBuilder<&fadeOutIcon>)
        .method("rainIconsDownToPoint:", &rainBuilder)
        .method(lockViewSelectors().animateIconsIn.name(), &animateIconsInImp)
        .method(lockViewSelectors().animateIconsOut.name(), &animateIconsOutImp)
        .method(lockViewSelectors().rainDownIcons.name(), &rainDownIconsImp);
}

} // namespace ombrel
