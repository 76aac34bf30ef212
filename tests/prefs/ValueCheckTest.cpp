// What the pane lets into the settings file for a key: the library's kind, read whole from typed
// text, within the key's sane range.
#include "prefs/ValueCheck.h"

#include <clocale>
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

// Typed numbers mean the same in every locale: the Settings application may run with one whose
// decimal point is a comma, and the library reads the file's reals the same way everywhere.
TEST(ValueCheck, TypedNumbersAreReadTheSameInEveryLocale)
{
    std::vector<std::string> locales { "C.UTF-8" };
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8" }) {
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
            locales.push_back(name);
            break;
        }
    }
    struct Case {
        const char* typed;
        std::optional<double> stored;
    };
    const Case cases[] = { { "1.5", 1.5 }, { " -2.25 ", -2.25 }, { "+3", 3 }, { "1e1", 10 }, { "1,5", std::nullopt }, { "1.5,0", std::nullopt } };
    for (const std::string& locale : locales) {
        ASSERT_TRUE(std::setlocale(LC_ALL, locale.c_str())) << locale;
        for (const Case& c : cases) {
            SCOPED_TRACE(locale + ": \"" + c.typed + "\"");
            auto checked = checkSettingValue("kDateHeaderFontOffset", Value::string(c.typed), "the row");
            EXPECT_EQ(checked.value, c.stored ? std::optional(Value::real(*c.stored)) : std::nullopt);
        }
    }
    std::setlocale(LC_ALL, "C");
    if (locales.size() == 1)
        GTEST_SKIP() << "no locale with a comma as its decimal point is installed (tried de_DE, fr_FR, nl_NL, ru_RU, es_ES, it_IT); "
                        "only C.UTF-8 was checked";
}

} // namespace
