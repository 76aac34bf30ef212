// The gesture rows' choices: the positions the lock screen keeps bound, on each firmware, for the
// standard widget list and for one of a person's own.
#include "prefs/GestureActions.h"

#include <gtest/gtest.h>

namespace {

using ombrel::prefs::gestureChoices;
using Strings = std::vector<std::string>;

// With the standard list (no widgets), values are fixed codes, so on 5.x the gap at 3 to 5 stays.
// With a person's own list, social entries are dropped first and the rest are numbered from 1:
// "fb", "note", "wifi" on 5.0 puts Quick Note at 1.
TEST(GestureActions, ChoicesArePositionsTheLockScreenKeeps)
{
    struct Case {
        const char* what;
        Strings widgets;
        // Firmware as a number; the cases show social actions left out below 6.0.
        double version;
        Strings values, titles;
    };
    const std::vector<Case> cases = {
        { "standard list on 6.1", {}, 6.1, { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" },
            { "None", "Torch", "Brightness", "Facebook", "Twitter", "Do Not Disturb", "Quick Note", "Airplane Mode", "Wi-Fi", "Bluetooth", "Respring" } },
        { "standard list on 5.1: the social actions left out, codes 3 to 5 dropped", {}, 5.1, { "0", "1", "2", "6", "7" },
            { "None", "Torch", "Brightness", "Bluetooth", "Respring" } },
        { "own list on 6.0", { "note", "wifi", "torch" }, 6.0, { "0", "1", "2", "3" }, { "None", "Quick Note", "Wi-Fi", "Torch" } },
        { "own list on 5.0 with a social action first", { "fb", "note", "wifi" }, 5.0, { "0", "1", "2" }, { "None", "Quick Note", "Wi-Fi" } },
        { "an unknown code keeps its place under its own name", { "torch", "lasers" }, 6.1, { "0", "1", "2" }, { "None", "Torch", "lasers" } },
    };
    for (const Case& c : cases) {
        // Names the failing case in every expectation below.
        SCOPED_TRACE(c.what);
        auto choices = gestureChoices(c.widgets, c.version);
        EXPECT_EQ(choices.values, c.values);
        EXPECT_EQ(choices.titles, c.titles);
    }
}

// storedWidgets reads kWidgets, then enabled, and keeps only the string entries in their order. A
// kWidgets that is not a dictionary, or a missing one, gives an empty list.
TEST(GestureActions, StoredWidgetsAreTheStringsOfTheEnabledList)
{
    using foundation::Value;
    // The integer between the strings is skipped, not turned into text.
    Value settings = Value::dictionary({ { "kWidgets", Value::dictionary({ { "enabled", Value::array({ Value::string("note"), Value::integer(3), Value::string("torch") }) } }) } });
    EXPECT_EQ(ombrel::prefs::storedWidgets(settings), Strings({ "note", "torch" }));
    EXPECT_TRUE(ombrel::prefs::storedWidgets(Value::dictionary({ { "kWidgets", Value::string("torch") } })).empty());
    EXPECT_TRUE(ombrel::prefs::storedWidgets(Value::dictionary()).empty());
}

} // namespace
