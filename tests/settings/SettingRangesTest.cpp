// The sane range of every number the lock screen reads: values inside it read as they are, values
// outside it (and absurd ones) read as the default, and the dictionary keeps what it holds.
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
        const double fallback = defaultSettings().find(range.key)->doubleValue();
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
                EXPECT_EQ(read, fallback) << c.written;
            // Reading never changes what the dictionary holds.
            const double held = settings.find(range.key)->doubleValue();
            EXPECT_TRUE(held == c.written || (std::isnan(held) && std::isnan(c.written))) << c.written;
        }
        // Other kinds are read as numbers first: an integer out of range, a string inside.
        Value settings = Value::dictionary();
        settings.set(range.key, Value::integer(-1000000));
        EXPECT_EQ(settingReal(settings, range.key), fallback);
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
        EXPECT_EQ(settingReal(loaded, range.key), defaultSettings().find(range.key)->doubleValue()) << range.key;
    }
    EXPECT_EQ(ombrel::testing::fileBytes(path), before);
}
