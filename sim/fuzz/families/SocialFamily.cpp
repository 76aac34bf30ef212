// Facebook and Twitter sheets: some sequences bind a single tap on the date header to a Facebook
// or Twitter widget and relock (the fuzzed phone has both accounts); the header is then tapped now
// and then, and a sheet that comes up is posted or cancelled, mostly soon: while it is up the
// screen neither dims nor locks by itself, and its clean-up (the hosting view gone, the dim timer
// running again) is what a sequence should reach.
#include "sim/fuzz/families/FuzzFamily.h"

#include "sim/scenario/OnScreen.h"

namespace ombrel::sim {

FuzzFamily socialFamily()
{
    return {
        .name = "socialSheets",
        .lines = "a tap on the date header bound to fb or tweet (set, relock); taps on the header; compose send/cancel",
        // The lock view reads the widget list when it is made, and the recognisers are made with the
        // stock lock view, so a person unlocks and locks again.
        .open = [](FuzzContext& c) {
            if (!c.chance(0.3))
                return;
            const char* const social[] = { "\"fb\"", "\"tweet\"" };
            c.queue(std::string("set kWidgets {\"enabled\": [\"wifi\", ") + social[c.pick(2)] + ", " + social[c.pick(2)] + "]}");
            c.queue(std::string("set kActivatorTap ") + (c.chance(0.5) ? "2" : "3"));
            c.queue("set kActivatorDoubleTap no");
            for (const char* line : { "check unlockable", "lock", "wait 1" })
                c.queue(line);
            c.socialGesture = true;
        },
        .answer = [](FuzzContext& c, const host::Device& device) -> std::optional<std::string> {
            if (c.down)
                return std::nullopt;
            if (!socialSheetShown(device))
                return c.socialGesture && c.chance(0.06) ? std::optional(c.touch("tap", { c.uniform(20, 300), c.uniform(10, 90) }))
                                                         : std::nullopt;
            if (!c.chance(0.7))
                return std::nullopt;
            return std::string(c.chance(0.5) ? "compose send" : "compose cancel");
        },
    };
}

} // namespace ombrel::sim
