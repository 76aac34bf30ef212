// Notifications arrive while the lock screen is up: bulletins of installed applications (titles
// with blanks, quotes and letters beyond ASCII; messages empty, long or not UTF-8) and system
// alerts; once the list shows, a finger drags across it sideways, short of, around or past a third
// of its width (now and then to the right), then lifts or is cancelled: the swipe that clears it.
#include "sim/fuzz/families/FuzzFamily.h"

#include <algorithm>

namespace ombrel::sim {

namespace {

bool planListSwipe(FuzzContext& c, const host::Device& device)
{
    host::DeviceState state = device.state();
    if (!state.bulletinList || state.bulletinList->hidden || state.bulletins.empty())
        return false;
    const host::BulletinListState& list = *state.bulletinList;
    const double rows = std::min(list.height, 64.0 * double(state.bulletins.size()));
    const FuzzPoint at { c.uniform(20, std::max(21.0, list.width - 20)), list.y + c.uniform(0, std::max(1.0, rows)) };
    // Short of, around and past a third of the width, where a release clears the list; now and
    // then to the right, which moves nothing.
    const double reaches[] = { -c.uniform(0, 25), -list.width / 3 + c.uniform(-5, 5), -c.uniform(list.width / 2, list.width), c.uniform(0, 80) };
    const double dx = reaches[c.pick(std::size(reaches))];
    c.queue(c.touch("down", at));
    for (int i = 1, moves = 1 + int(c.pick(8)); i <= moves; ++i) {
        c.queue("wait " + numberText(kFrameTime));
        c.queue(c.touch("move", { at.x + dx * i / moves, at.y + c.uniform(-6, 6) }));
    }
    if (c.chance(0.85)) {
        c.queue(c.touch("up", c.finger));
        c.queue("wait " + numberText(c.uniform(0, 0.5)));
    } else {
        c.queue("cancel");
        c.down = false;
    }
    return true;
}

std::optional<std::string> notificationLine(FuzzContext& c, const host::Device& device)
{
    static const char* const kApps[] = { "com.apple.MobileSMS", "com.apple.mobilemail", "com.apple.Preferences", "com.apple.calculator" };
    static const char* const kTitles[] = { "Anna", "\"Anna Haro\"", "\"Caf\u00e9 \u2615 at 8\"", "\"say \\\"hi\\\"\"", "\"  \\\\  \"" };
    static const char* const kAlerts[] = { "Low Battery", "20% of battery remaining", "No SIM Card Installed" };
    if (c.down)
        return std::nullopt;
    if (c.chance(0.4) && planListSwipe(c, device))
        return c.takeQueued();
    if (c.chance(0.2))
        return std::string("alert ") + kAlerts[c.pick(std::size(kAlerts))];
    std::string message;
    switch (c.pick(5)) {
    case 0: break;
    case 1: message = "See you at 8"; break;
    case 2: message = "\xff\xfe bytes \xc3 that are not UTF-8 \xe2\x82"; break;
    case 3:
        for (std::size_t i = 0, n = 50 + c.pick(3000); i < n; ++i)
            message += "word ";
        break;
    default: message = "\u65e5\u672c\u8a9e \U0001F642 #tag \"quoted\""; break;
    }
    return std::string("bulletin ") + kApps[c.pick(std::size(kApps))] + ' ' + kTitles[c.pick(std::size(kTitles))] + ' ' + message;
}

} // namespace

FuzzFamily notificationFamily()
{
    return {
        .name = "notifications",
        .lines = "bulletin APP TITLE [MESSAGE], alert TEXT (lock screen up); sideways drags across the list",
        .odds = [](FuzzContext& c, const host::Device& device) {
            return !c.down && device.state().locked ? std::optional(0.08) : std::nullopt;
        },
        .answer = notificationLine,
    };
}

} // namespace ombrel::sim
