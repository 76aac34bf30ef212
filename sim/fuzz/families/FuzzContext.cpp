/*
 * Shared generator state for a sequence: one 64-bit Mersenne Twister seeded from the sequence
 * seed, from which uniform, chance and pick draw, and a queue of planned lines, each tagged with
 * the family that queued it. `touch` clamps a point, records the finger and whether it is down,
 * and formats the line; `randomPoint` and `targetPoint` choose points on lock-view subviews found
 * by tag, frame borders, screen edges and off-screen spots.
 */
#include "sim/fuzz/families/FuzzContext.h"

#include "platform/uikit/Window.h"
#include "sim/scenario/invariants/LockScreenLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ombrel::sim {

std::string numberText(double value)
{
    char text[32];
    // %.6g keeps six significant digits: 1.0/60 prints 0.0166667, and 320 prints 320.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

FuzzContext::FuzzContext(std::uint64_t seed, std::optional<std::string> passcode, bool fixedSettings)
    : seed(seed)
    , passcode(std::move(passcode))
    , fixedSettings(fixedSettings)
    , random(seed)
{
}

void FuzzContext::queue(std::string line) { m_queued.emplace_back(std::move(line), family); }

std::optional<std::string> FuzzContext::takeQueued()
{
    if (m_queued.empty())
        return std::nullopt;
    // Restoring `family` makes the line taken count for the family that queued it.
    auto [line, by] = std::move(m_queued.front());
    m_queued.pop_front();
    family = by;
    return line;
}

double FuzzContext::uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); }
bool FuzzContext::chance(double p) { return uniform(0, 1) < p; }
std::size_t FuzzContext::pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

std::string FuzzContext::touch(const char* verb, FuzzPoint p)
{
    // Absurd settings give absurd frames; a scenario line only takes finite numbers.
    auto finite = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1e6, 1e6); };
    p = { finite(p.x), finite(p.y) };
    finger = p;
    std::string v = verb;
    // A move keeps the finger down only if it was already down; up, tap, cancel or any other verb
    // lifts it.
    down = v == "down" || (down && v == "move");
    return v + ' ' + numberText(p.x) + ' ' + numberText(p.y);
}

FuzzPoint FuzzContext::targetPoint(const host::Device& device, std::int32_t tag)
{
    std::vector<uikit::View*> views = lockViewSubviews(device, tag);
    // With no subview of that tag the point falls back to a random one, which may itself aim at a
    // tag again.
    if (views.empty())
        return randomPoint(device);
    uikit::View* view = views[pick(views.size())];
    quartz::Rect f = view->frame();
    if (chance(0.7))
        return { f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2 };
    if (chance(0.3)) // an exact corner of the frame
        return { f.origin.x + (chance(0.5) ? 0 : f.size.width), f.origin.y + (chance(0.5) ? 0 : f.size.height) };
    return { f.origin.x + uniform(0, 1) * f.size.width, f.origin.y + uniform(0, 1) * f.size.height };
}

FuzzPoint FuzzContext::randomPoint(const host::Device& device)
{
    host::DeviceState state = device.state();
    const double W = state.screenWidth, H = state.screenHeight;
    // Cases 0 to 5 are special; 6, 7 and 8 fall to the default, so a uniform on-screen point comes
    // three times in nine.
    switch (pick(9)) {
    case 0: // the track zone
        return { uniform(80, W - 80), uniform(H - 165, H) };
    case 1: {
        static const std::int32_t tags[] = { kThumbViewTag, kRowAppTag, kFolderTag, kFolderAppTag, kCameraButtonTag, kUnlockButtonTag };
        return targetPoint(device, tags[pick(6)]);
    }
    case 2: { // the folder column and its exact borders
        std::vector<uikit::View*> folder = lockViewSubviews(device, kFolderTag);
        if (folder.empty())
            return { uniform(0, W), uniform(0, H) };
        quartz::Rect f = folder.front()->frame();
        // x is the left border with odds 1/3, the right border 1/3 and a point inside 1/3; y runs
        // from the top of the screen to the folder's bottom.
        double x = pick(3) == 0 ? f.origin.x : pick(2) == 0 ? f.origin.x + f.size.width : f.origin.x + uniform(0, f.size.width);
        return { x, uniform(0, f.origin.y + f.size.height) };
    }
    case 3: // the edge strips
        return { chance(0.5) ? uniform(0, 12) : uniform(W - 12, W), uniform(0, H) };
    case 4: // outside the screen
        // Off-screen points stay at least 0.01 beyond the edge on one axis, so they never land on
        // it.
        return chance(0.5) ? FuzzPoint { chance(0.5) ? uniform(-80, -0.01) : uniform(W + 0.01, W + 80), uniform(-80, H + 80) }
                           : FuzzPoint { uniform(-80, W + 80), chance(0.5) ? uniform(-80, -0.01) : uniform(H + 0.01, H + 80) };
    case 5: // exact screen edges
        return chance(0.5) ? FuzzPoint { chance(0.5) ? 0 : W, uniform(0, H) } : FuzzPoint { uniform(0, W), chance(0.5) ? 0 : H };
    default:
        return { uniform(0, W), uniform(0, H) };
    }
}

} // namespace ombrel::sim
