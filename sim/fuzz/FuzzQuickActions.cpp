// The fuzzer's quick-action lines: gestures on the date header as a finger makes them (taps, quick
// double taps, holds past the long-press time, fast swipes in the four directions inside the top
// bar) and, while a brightness panel shows, drags on its slider: from the thumb or beside it, to
// anywhere along the track and past its ends, lifted or cancelled.
#include "sim/fuzz/FuzzEvents.h"

#include "platform/uikit/Slider.h"
#include "platform/uikit/Window.h"

#include <functional>

namespace ombrel::sim {


namespace {

// The date header strip under the status bar on both phones: y 20 .. 116.
constexpr double kHeaderTop = 24, kHeaderBottom = 112;
constexpr double kFrame = 1.0 / 60;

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

} // namespace

uikit::Slider* EventGenerator::sliderOnScreen(const host::Device& device)
{
    for (uikit::Window* window : device.windows())
        if (uikit::Slider* slider = window ? findSlider(*window) : nullptr)
            return slider;
    return nullptr;
}

void EventGenerator::chooseQuickActions()
{
    // Some sequences bind gestures to every widget and relock, so the lock view reads the list.
    if (!chance(0.35))
        return;
    static const char* const kGestures[] = { "kActivatorTap", "kActivatorLongHold", "kActivatorSlideRight", "kActivatorSlideLeft",
        "kActivatorSlideDown", "kActivatorSlideUp" };
    // Codes 1, 3, 4 and 5 are unbound at set-up on a phone without a flash on every camera or
    // below 6.0; the others always stay.
    static const int kKept[] = { 2, 6, 7, 8, 9, 10 };
    for (const char* key : kGestures)
        m_queued.push_back(std::string("set ") + key + ' ' + std::to_string(chance(0.8) ? kKept[pick(std::size(kKept))] : 1 + int(pick(10))));
    m_queued.push_back(std::string("set kActivatorDoubleTap ") + (chance(0.5) ? "yes" : "no"));
    // Half of them keep the brightness panel at position 2 on both systems (the torch is never left
    // out before it), so its slider is reached.
    std::string list = widgetsLine(true);
    if (chance(0.5)) {
        for (const std::string code : { "\"brightness\"", "\"torch\"" }) {
            const std::size_t at = list.find(code);
            const bool last = list.compare(at + code.size(), 1, "]") == 0;
            list.erase(last ? at - 2 : at, code.size() + 2); // with its separator
        }
        list.insert(list.find('[') + 1, "\"torch\", \"brightness\", ");
    }
    m_queued.push_back(list);
    for (const char* line : { "check unlockable", "lock", "wait 1" })
        m_queued.push_back(line);
    m_gesturesBound = true;
}

void EventGenerator::planHeaderGesture(const host::Device& device)
{
    const double W = device.state().screenWidth;
    auto line = [](const char* verb, double x, double y) { return std::string(verb) + ' ' + numberText(x) + ' ' + numberText(y); };
    const double x = uniform(20, W - 20), y = uniform(kHeaderTop, kHeaderBottom);
    m_down = false;
    switch (pick(4)) {
    case 0: // a tap
        m_queued.push_back(line("tap", x, y));
        break;
    case 1: // a quick double tap, the second a little off the first
        m_queued.push_back(line("tap", x, y));
        m_queued.push_back("wait " + numberText(uniform(0.05, 0.3)));
        m_queued.push_back(line("tap", x + uniform(-5, 5), y + uniform(-5, 5)));
        break;
    case 2: // a hold past the long-press time
        m_queued.push_back(line("down", x, y));
        m_queued.push_back("wait " + numberText(uniform(0.6, 3)));
        if (chance(0.3))
            m_queued.push_back(line("move", x + uniform(-3, 3), y));
        m_queued.push_back(line("up", x, y));
        break;
    default: { // a fast swipe, right, left, down or up, inside the strip
        const std::size_t direction = pick(4);
        const bool across = direction < 2;
        const double from_x = across ? (direction == 0 ? uniform(10, W / 3) : uniform(2 * W / 3, W - 10)) : x;
        const double from_y = across ? y : (direction == 2 ? kHeaderTop : kHeaderBottom);
        const double to_x = across ? (direction == 0 ? from_x + uniform(80, W / 2) : from_x - uniform(80, W / 2)) : x + uniform(-8, 8);
        const double to_y = across ? y + uniform(-8, 8) : (direction == 2 ? kHeaderBottom : kHeaderTop);
        const int moves = 3 + int(pick(6));
        m_queued.push_back(line("down", from_x, from_y));
        for (int i = 1; i <= moves; ++i) {
            m_queued.push_back("wait " + numberText(kFrame));
            m_queued.push_back(line("move", from_x + (to_x - from_x) * i / moves, from_y + (to_y - from_y) * i / moves));
        }
        m_queued.push_back(line("up", to_x, to_y));
    }
    }
}

bool EventGenerator::planSliderDrag(const host::Device& device)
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
    if (chance(0.2))
        x += (chance(0.5) ? -1 : 1) * (thumb.size.width / 2 + uikit::kThumbSlop + uniform(-1, 1));
    else if (chance(0.15))
        x = uniform(left.x, left.x + track.size.width);
    m_down = false;
    m_queued.push_back(line("down", x, y));
    for (int i = 0, n = 1 + int(pick(8)); i < n; ++i) {
        m_queued.push_back("wait " + numberText(kFrame));
        const double to = chance(0.2) ? (chance(0.5) ? left.x - 40 : left.x + track.size.width + 40) : uniform(left.x, left.x + track.size.width);
        m_queued.push_back(line("move", to, y + uniform(-15, 15)));
    }
    m_queued.push_back(chance(0.15) ? std::string("cancel") : line("up", x, y));
    return true;
}

} // namespace ombrel::sim
