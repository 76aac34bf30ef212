// What happens to the phone besides touches: the lock button, and what the phone does by itself
// under the lock screen (music starting or stopping, the charger plugged in or out, the voice
// assistant coming up or going) or the home button.
#include "sim/fuzz/families/FuzzFamily.h"

namespace ombrel::sim {

FuzzFamily deviceEventFamily()
{
    return {
        .name = "deviceEvents",
        .lines = "lock; home; media, charging, assistant on/off",
        .odds = [](FuzzContext& c, const host::Device&) { return !c.down ? std::optional(0.03) : std::nullopt; },
        .answer = [](FuzzContext& c, const host::Device&) -> std::optional<std::string> {
            static const char* const kWhat[] = { "media", "charging", "assistant" };
            if (c.chance(0.25))
                return std::string("home"); // the home button: wakes the screen, or closes the application in front
            return std::string(kWhat[c.pick(std::size(kWhat))]) + (c.chance(0.5) ? " on" : " off");
        },
        .mix = { { "lock", 6, [](FuzzContext&, const host::Device&) { return std::string("lock"); } } },
    };
}

} // namespace ombrel::sim
