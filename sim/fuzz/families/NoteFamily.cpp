// The quick note: some sequences first bind a single tap on the date header to it and relock; while
// its card shows it is written in (words, line feeds, runs of spaces, markup characters, letters
// beyond ASCII) and put away (`button Save`, `button Cancel`) more often than not.
#include "sim/fuzz/families/FuzzFamily.h"

#include "sim/scenario/OnScreen.h"

#include <algorithm>

namespace ombrel::sim {

FuzzFamily noteFamily()
{
    return {
        .name = "notes",
        .lines = "a tap on the date header bound to the note (set, relock); type TEXT, button Save, button Cancel",
        // The gestures are read when the lock screen is set up, so a person relocks.
        .open = [](FuzzContext& c) {
            if (!c.chance(0.3))
                return;
            for (const char* line : { "set kActivatorTap 2", "set kActivatorDoubleTap no", "set kWidgets {\"enabled\": [\"torch\", \"note\"]}",
                     "check unlockable", "lock", "wait 1" })
                c.queue(line);
        },
        .odds = [](FuzzContext& c, const host::Device&) { return !c.down ? std::optional(0.6) : std::nullopt; },
        .answer = [](FuzzContext& c, const host::Device& device) -> std::optional<std::string> {
            std::vector<std::string> buttons = navigationButtonTitles(device);
            if (std::find(buttons.begin(), buttons.end(), "Save") == buttons.end())
                return std::nullopt;
            const double r = c.uniform(0, 1);
            if (r < 0.2)
                return std::string("button Save");
            if (r < 0.3)
                return std::string("button Cancel");
            // Text as a person types it, with what the note's HTML must escape or keep: line feeds,
            // runs of spaces, markup characters, letters beyond ASCII, a backslash.
            static const char* const kPieces[] = { "milk", "Call Ann", "\\n", "\\n\\n", " ", "   ", "<b>", "&", "a<b & c>d", "&amp;",
                "Café", "über", "日本語", "🙂", "\\\\", "x" };
            std::string text = kFuzzWords[c.pick(std::size(kFuzzWords))];
            for (std::size_t i = 0, n = c.pick(8); i < n; ++i)
                text += kPieces[c.pick(std::size(kPieces))];
            return "type " + text;
        },
    };
}

} // namespace ombrel::sim
