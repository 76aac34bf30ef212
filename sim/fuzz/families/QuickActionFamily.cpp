// Quick actions: a third of the sequences bind all six gestures (mostly to codes no device unbinds)
// to a widget list of every code, half of them with the brightness panel at position 2, and relock.
// Then gestures on the date header as a finger makes them come now and then, more often once some
// are bound (taps, quick double taps, holds past the long-press time, fast swipes in the four
// directions inside the top bar), and while a brightness panel shows its slider is dragged more
// often than not: from the thumb or beside it, to anywhere along the track and past its ends,
// lifted or cancelled.
#include "sim/fuzz/families/FuzzFamily.h"

#include "platform/uikit/Slider.h"
#include "platform/uikit/Window.h"

#include <functional>

namespace ombrel::sim {

namespace {

// The date header strip under the status bar on both phones: y 20 .. 116.
constexpr double kHeaderTop = 24, kHeaderBottom = 112;

uikit::Slider* findSlider(uikit::View& view)
{
    if (view.isHidden())
        return nullptr;
    if (auto* slider = dynamic_cast<uikit::Slider*>(&view))
        return slider;
    for (const auto& sub : view.subviews())
        if (uikit::Slider* found = findSlider(*sub))
            return found;
    return nullptr;
}

uikit::Slider* sliderOnScreen(const host::Device& device)
{
    for (uikit::Window* window : device.windows())
        if (uikit::Slider* slider = window ? findSlider(*window) : nullptr)
            return slider;
    return nullptr;
}

void chooseQuickActions(FuzzContext& c)
{
    // Some sequences bind gestures to every widget and relock, so the lock view reads the list.
    if (!c.chance(0.35))
        return;
    static const char* const kGestures[] = { "kActivatorTap", "kActivatorLongHold", "kActivatorSlideRight", "kActivatorSlideLeft",
        "kActivatorSlideDown", "kActivatorSlideUp" };
    // Codes 1, 3, 4 and 5 are unbound at set-up on a phone without a flash on every camera or
    // below 6.0; the others always stay.
    static const int kKept[] = { 2, 6, 7, 8, 9, 10 };
    for (const char* key : kGestures)
        c.queue(std::string("set ") + key + ' ' + std::to_string(c.chance(0.8) ? kKept[c.pick(std::size(kKept))] : 1 + int(c.pick(10))));
    c.queue(std::string("set kActivatorDoubleTap ") + (c.chance(0.5) ? "yes" : "no"));
    // Half of them keep the brightness panel at position 2 on both systems (the torch is never left
    // out before it), so its slider is reached.
    std::string list = widgetsLine(c, true);
    if (c.chance(0.5)) {
        for (const std::string code : { "\"brightness\"", "\"torch\"" }) {
            const std::size_t at = list.find(code);
            const bool last = list.compare(at + code.size(), 1, "]") == 0;
            list.erase(last ? at - 2 : at, code.size() + 2); // with its separator
        }
        list.insert(list.find('[') + 1, "\"torch\", \"brightness\", ");
    }
    c.queue(list);
    for (const char* line : { "check unlockable", "lock", "wait 1" })
        c.queue(line);
    c.gesturesBound = true;
}

void planHeaderGesture(FuzzContext& c, const host::Device& device)
{
    const double W = device.state().screenWidth;
    auto line = [](const char* verb, double x, double y) { return std::string(verb) + ' ' + numberText(x) + ' ' + numberText(y); };
    const double x = c.uniform(20, W - 20), y = c.uniform(kHeaderTop, kHeaderBottom);
    c.down = false;
    switch (c.pick(4)) {
    case 0: // a tap
        c.queue(line("tap", x, y));
        break;
    case 1: // a quick double tap, the second a little off the first
        c.queue(line("tap", x, y));
        c.queue("wait " + numberText(c.uniform(0.05, 0.3)));
        c.queue(line("tap", x + c.uniform(-5, 5), y + c.uniform(-5, 5)));
        break;
    case 2: // a hold past the long-press time
        c.queue(line("down", x, y));
        c.queue("wait " + numberText(c.uniform(0.6, 3)));
        if (c.chance(0.3))
            c.queue(line("move", x + c.uniform(-3, 3), y));
        c.queue(line("up", x, y));
        break;
    default: { // a fast swipe, right, left, down or up, inside the strip
        const std::size_t direction = c.pick(4);
        const bool across = direction < 2;
        const double from_x = across ? (direction == 0 ? c.uniform(10, W / 3) : c.uniform(2 * W / 3, W - 10)) : x;
        const double from_y = across ? y : (direction == 2 ? kHeaderTop : kHeaderBottom);
        const double to_x = across ? (direction == 0 ? from_x + c.uniform(80, W / 2) : from_x - c.uniform(80, W / 2)) : x + c.uniform(-8, 8);
        const double to_y = across ? y + c.uniform(-8, 8) : (direction == 2 ? kHeaderBottom : kHeaderTop);
        const int moves = 3 + int(c.pick(6));
        c.queue(line("down", from_x, from_y));
        for (int i = 1; i <= moves; ++i) {
            c.queue("wait " + numberText(kFrameTime));
            c.queue(line("move", from_x + (to_x - from_x) * i / moves, from_y + (to_y - from_y) * i / moves));
        }
        c.queue(line("up", to_x, to_y));
    }
    }
}

bool planSliderDrag(FuzzContext& c, const host::Device& device)
{
    uikit::Slider* slider = sliderOnScreen(device);
    if (!slider)
        return false;
    const quartz::Rect thumb = slider->thumbRect();
    const quartz::Point centre = slider->convertPointTo({ thumb.origin.x + thumb.size.width / 2, thumb.origin.y + thumb.size.height / 2 }, nullptr);
    const quartz::Rect track = slider->bounds();
    const quartz::Point left = slider->convertPointTo(track.origin, nullptr);
    auto line = [](const char* verb, double x, double y) { return std::string(verb) + ' ' + numberText(x) + ' ' + numberText(y); };
    // On the thumb most of the time, at the edge of its grab now and then, elsewhere on the slider.
    double x = centre.x, y = centre.y;
    if (c.chance(0.2))
        x += (c.chance(0.5) ? -1 : 1) * (thumb.size.width / 2 + uikit::kThumbSlop + c.uniform(-1, 1));
    else if (c.chance(0.15))
        x = c.uniform(left.x, left.x + track.size.width);
    c.down = false;
    c.queue(line("down", x, y));
    for (int i = 0, n = 1 + int(c.pick(8)); i < n; ++i) {
        c.queue("wait " + numberText(kFrameTime));
        const double to = c.chance(0.2) ? (c.chance(0.5) ? left.x - 40 : left.x + track.size.width + 40) : c.uniform(left.x, left.x + track.size.width);
        c.queue(line("move", to, y + c.uniform(-15, 15)));
    }
    c.queue(c.chance(0.15) ? std::string("cancel") : line("up", x, y));
    return true;
}

} // namespace

FuzzFamily quickActionFamily()
{
    return {
        .name = "quickActions",
        .lines = "gestures bound to every widget (set, relock); taps, double taps, holds, swipes on the date header; slider drags",
        .open = chooseQuickActions,
        .answer = [](FuzzContext& c, const host::Device& device) -> std::optional<std::string> {
            if (c.down)
                return std::nullopt;
            // A brightness panel up is used more often than not; the date header's gestures come now
            // and then, more often once some are bound.
            if (c.chance(0.5) && planSliderDrag(c, device))
                return c.takeQueued();
            if (c.chance(c.gesturesBound ? 0.25 : 0.03)) {
                planHeaderGesture(c, device);
                return c.takeQueued();
            }
            if (c.chance(0.04))
                return std::string("tap W/2 50"); // the date header: a quick action, the note among them
            return std::nullopt;
        },
    };
}

} // namespace ombrel::sim
