// What the pane lets into the settings file for a key: the library's kind, read whole from typed
// text, within the key's sane range.
#include "prefs/ValueCheck.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using foundation::Value;
using ombrel::prefs::checkSettingValue;

TEST(ValueCheck, AValueIsStoredAsTheLibraryReadsItOrRefused)
{
    struct Case {
        const char* key;
        Value given;
        std::optional<Value> stored;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        { "kDateHeaderFontOffset", Value::string("12.5"), Value::real(12.5) },
        { "kDateHeaderFontOffset", Value::string(" -3 "), Value::real(-3) },
        { "kDateHeaderFontOffset", Value::string("3 4"), std::nullopt },
        { "kDateHeaderFontOffset", Value::string("inf"), std::nullopt },
        { "kDateHeaderFontOffset", Value::string("0x1p3"), std::nullopt },
        { "kDateHeaderFontOffset", Value::string("600"), std::nullopt },
        { "kDateHeaderFontOffset", Value::boolean(true), std::nullopt },
        { "kIconSize", Value::real(60), Value::real(60) },
        { "kIconSize", Value::real(nan), std::nullopt },
        { "kIconSize", Value::real(5), std::nullopt },
        { "kTrackAlpha", Value::real(1.5), std::nullopt },
        { "kDateHeaderFlat", Value::boolean(true), Value::boolean(true) },
        { "kDateHeaderFlat", Value::string("yes"), std::nullopt },
        { "kTrackTheme", Value::string("_red"), Value::string("_red") },
        { "kTrackTheme", Value::real(1), std::nullopt },
        { "kApp4", Value::string("com.apple.calculator"), Value::string("com.apple.calculator") },
        { "kApp4", Value::real(1), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto checked = checkSettingValue(c.key, c.given, "the row");
        EXPECT_EQ(checked.value, c.stored);
        EXPECT_EQ(checked.refusal.empty(), bool(c.stored));
        if (!c.stored) {
            EXPECT_NE(checked.refusal.find("the row"), std::string::npos) << checked.refusal;
        }
    }
}

} // namespace
