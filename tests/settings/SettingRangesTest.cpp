// The sane range of every number the lock screen reads: values inside it read as they are, values
// past its ends read as the default (sizes) or as the end they passed (the rest), absurd ones
// (non-finite, past the 32-bit range) as the default, and the dictionary keeps what it holds.
#include "settings/DefaultSettings.h"
#include "settings/SettingRanges.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>

using foundation::Value;
using namespace ombrel;

namespace {

// What a value outside the range reads as.
double readOutside(const SettingRange& range, double written)
{
    const double fallback = defaultSettings().find(range.key)->doubleValue();
    const bool computable = std::isfinite(written) && std::abs(written) <= std::numeric_limits<float>::max();
    if (computable && range.past == PastTheEnds::Nearest)
        return written < range.min ? range.min : range.max;
    return fallback;
}

} // namespace

TEST(SettingRanges, EveryRealOfTheDefaultTableHasOneHoldingItsDefault)
{
    Value defaults = defaultSettings();
    std::set<std::string> ranged;
    for (const SettingRange& range : settingRanges()) {
        EXPECT_TRUE(ranged.insert(range.key).second) << range.key << " twice";
        const Value* fallback = defaults.find(range.key);
        ASSERT_NE(fallback, nullptr) << range.key;
        EXPECT_EQ(fallback->kind(), Value::Kind::Real) << range.key;
        EXPECT_LE(range.min, fallback->doubleValue()) << range.key;
        EXPECT_GE(range.max, fallback->doubleValue()) << range.key;
        EXPECT_LT(range.min, range.max) << range.key;
        EXPECT_NE(std::string(range.why), "") << range.key;
    }
    for (const auto& [key, value] : *defaults.asDictionary()) {
        if (value.kind() == Value::Kind::Real || value.kind() == Value::Kind::Integer) {
            EXPECT_TRUE(ranged.count(key)) << key << " has no range";
        }
    }
}

TEST(SettingRanges, InsideReadsAsItIsOutsideAsTheDefault)
{
    const double largestFloat = std::numeric_limits<float>::max();
    const double inf = std::numeric_limits<double>::infinity();
    for (const SettingRange& range : settingRanges()) {
        SCOPED_TRACE(range.key);
        const double step = (range.max - range.min) * 1e-6;
        struct Case {
            double written;
            bool inside;
        };
        const Case cases[] = {
            { range.min, true },
            { range.max, true },
            { range.min + step, true },
            { range.max - step, true },
            { (range.min + range.max) / 2, true },
            { range.min - step, false },
            { range.max + step, false },
            { -1, range.min <= -1 },
            { -75, range.min <= -75 },
            { 0, range.min <= 0 },
            { -1e9, false },
            { 1e9, false },
            { 1e300, false },
            { -1e300, false },
            { largestFloat, false },
            { -largestFloat, false },
            { inf, false },
            { -inf, false },
            { std::nan(""), false },
        };
        for (const Case& c : cases) {
            Value settings = Value::dictionary();
            settings.set(range.key, Value::real(c.written));
            const double read = settingReal(settings, range.key);
            if (c.inside)
                EXPECT_EQ(read, c.written) << c.written;
            else
                EXPECT_EQ(read, readOutside(range, c.written)) << c.written;
            // Reading never changes what the dictionary holds.
            const double held = settings.find(range.key)->doubleValue();
            EXPECT_TRUE(held == c.written || (std::isnan(held) && std::isnan(c.written))) << c.written;
        }
        // Other kinds are read as numbers first: an integer out of range, a string inside.
        Value settings = Value::dictionary();
        settings.set(range.key, Value::integer(-1000000));
        EXPECT_EQ(settingReal(settings, range.key), readOutside(range, -1000000));
        settings.set(range.key, Value::string(std::to_string(range.max)));
        EXPECT_EQ(settingReal(settings, range.key), range.max);
    }
}

TEST(SettingRanges, TheFileKeepsWhatItHolds)
{
    ombrel::testing::TempDeviceRoot root;
    Value file = defaultSettings();
    for (const SettingRange& range : settingRanges())
        file.set(range.key, Value::real(-1e9));
    ASSERT_TRUE(writeSettings(file));
    const std::string path = root.path(kSettingsFilePath);
    auto before = ombrel::testing::fileBytes(path);
    Value loaded = loadSettings();
    for (const SettingRange& range : settingRanges()) {
        EXPECT_EQ(loaded.find(range.key)->doubleValue(), -1e9) << range.key;
        EXPECT_EQ(settingReal(loaded, range.key), readOutside(range, -1e9)) << range.key;
    }
    EXPECT_EQ(ombrel::testing::fileBytes(path), before);
}

// Which keys read past their ends as the end: a value pushed further the same way never reads as a
// default that lies back the other way (an icon margin below zero is the row at its lowest, not
// the row back where it started). Sizes past their ends are no size, and a clock offset past a
// screen leaves no clock: the default.
TEST(SettingRanges, PastTheEndsSizesAndTheClockReadAsTheDefaultTheRestAsTheEnd)
{
    struct Case {
        const char* key;
        double written, read;
    } cases[] = {
        { "kIconMargin", -20, -20 },
        { "kIconMargin", -100, -100 },
        { "kIconMargin", -1e9, -kTallestScreen },
        { "kIconMargin", 1e9, kTallestScreen },
        { "kTrackMarginBottom", -1, 0 },
        { "kTrackMarginBottom", 1e9, kTallestScreen },
        { "kTrackSideMargin", -5, 0 },
        { "kTrackSideMargin", 400, kScreenWidth / 2 },
        { "kSideViewSlideInWidth", -5, 0 },
        { "kTrackAlpha", 1.5, 1 },
        { "kIconOpacity", -0.5, 0 },
        { "kDateHeaderFontOffset", -1000, 0 },
        { "kTrackSize", 0, 75 },
        { "kTrackSize", -75, 75 },
        { "kTrackSize", 400, 75 },
        { "kIconSize", 2, 70 },
        { "kIconSize", 1e9, 70 },
        { "kIconMargin", 1e300, 50 },
        { "kIconMargin", -std::numeric_limits<double>::infinity(), 50 },
        { "kTrackAlpha", std::nan(""), 1 },
    };
    for (const Case& c : cases) {
        Value settings = Value::dictionary();
        settings.set(c.key, Value::real(c.written));
        EXPECT_EQ(settingReal(settings, c.key), c.read) << c.key << " " << c.written;
    }
}
