// Safe mode's decision: the crash entries found in the log's tail, the time between stamps that
// carry no year, the crash loop, and the decision on a device root (the two files' times, a huge
// log, bytes that are not UTF-8, the line that closes a loop).
#include "settings/SafeMode.h"

#include "platform/foundation/DeviceRoot.h"
#include "settings/DiagnosticLog.h"
#include "settings/SettingsStore.h"
#include "tests/settings/CrashEntries.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace ombrel {
namespace {

using testing::crashEntries;
using testing::crashEntry;

// Parses a stamp and fails the current test if it cannot be read, returning a default CrashStamp
// so the case can still run.
CrashStamp stamp(const char* text)
{
    auto s = parseCrashStamp(text);
    EXPECT_TRUE(s) << text;
    return s.value_or(CrashStamp {});
}

// A stamp is accepted only as exactly "MM-DD | HH:MM:SS" with two digits in each field and no
// extra characters. Its day must exist in that month in some year, so 02-29 is read and 02-30 is
// not.
TEST(SafeModeStamps, OnlyWholeStampsOfRealDatesAreRead)
{
    struct Case {
        const char* text;
        bool read;
    } cases[] = {
        { "03-07 | 14:05:09", true },
        { "02-29 | 00:00:00", true }, // some years have it
        { "12-31 | 23:59:59", true },
        { "02-30 | 10:00:00", false },
        { "13-01 | 10:00:00", false },
        { "00-10 | 10:00:00", false },
        { "04-31 | 10:00:00", false },
        { "03-07 | 24:00:00", false },
        { "03-07 | 14:60:09", false },
        { "03-07 | 14:05:9", false },
        { "03-07 - 14:05:09", false },
        { "3-07 | 14:05:09 ", false },
        { "+3-07 | 14:05:09", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCrashStamp(c.text).has_value(), c.read) << c.text;
}

// With no year, the later stamp is read as its next occurrence after the first. A stamp one second
// earlier in the day is therefore 365 * 86400 - 1 = 31535999 seconds on. From 02-28 to 03-01 the
// shorter, non-leap reading of 300 seconds wins.
TEST(SafeModeStamps, TimeBetweenStampsWithoutAYear)
{
    struct Case {
        const char *from, *to;
        int seconds;
    } cases[] = {
        { "03-07 | 14:05:09", "03-07 | 14:05:09", 0 },
        { "03-07 | 14:05:09", "03-07 | 14:15:09", 600 },
        { "03-07 | 23:58:00", "03-08 | 00:03:00", 300 },
        { "12-31 | 23:58:00", "01-01 | 00:03:00", 300 },   // into the next year
        { "02-28 | 23:58:00", "03-01 | 00:03:00", 300 },   // a year without 29 February: the shorter reading
        { "02-28 | 23:58:00", "02-29 | 00:03:00", 300 },
        { "02-29 | 23:58:00", "03-01 | 00:03:00", 300 },
        { "03-07 | 14:05:10", "03-07 | 14:05:09", 365 * 86400 - 1 }, // earlier in the day: a year on
    };
    for (const Case& c : cases)
        EXPECT_EQ(secondsBetween(stamp(c.from), stamp(c.to)), c.seconds) << c.from << " -> " << c.to;
}

// Only the last three stamps matter, and a loop needs the first of them to the third within 600
// seconds. 09:41:00 to 09:51:00 is 600 and loops; 09:51:01 is 601 and does not.
TEST(SafeModeStamps, ACrashLoopIsTheLastThreeWithinTenMinutes)
{
    struct Case {
        std::vector<const char*> stamps;
        bool loop;
    } cases[] = {
        { {}, false },
        { { "01-15 | 09:41:00", "01-15 | 09:41:05" }, false },                                      // two are not enough
        { { "01-15 | 09:41:00", "01-15 | 09:45:00", "01-15 | 09:51:00" }, true },                   // exactly ten minutes
        { { "01-15 | 09:41:00", "01-15 | 09:45:00", "01-15 | 09:51:01" }, false },                  // a second more
        { { "12-31 | 23:55:00", "01-01 | 00:00:00", "01-01 | 00:04:00" }, true },                   // across the new year
        { { "01-01 | 08:00:00", "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00" }, true }, // an old one above
        { { "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00", "01-16 | 09:43:00" }, false }, // a new one a day later
    };
    for (const Case& c : cases) {
        std::vector<CrashStamp> stamps;
        for (const char* s : c.stamps)
            stamps.push_back(stamp(s));
        EXPECT_EQ(isCrashLoop(stamps), c.loop) << ::testing::PrintToString(c.stamps);
    }
}

// A head counts only as a whole "\n<stamp>\t-\t" followed by the separator, with a readable date.
// A dLog line or a stamp quoted inside a reason lacks the separator, and a cut first entry is
// lost. kSafeModeLeftEntry restarts the count.
TEST(SafeModeStamps, OnlyWholeEntryHeadsAfterTheLastClosingLineCount)
{
    const std::string three = crashEntries({ "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00" });
    const std::string entry = crashEntry("01-15 | 09:41:00");
    struct Case {
        const char* what;
        std::string log;
        std::size_t count;
    } cases[] = {
        { "three entries", three, 3 },
        { "cut inside the first stamp", three.substr(5), 2 },
        { "cut inside the first head", three.substr(20), 2 },
        { "a dLog line that looks like a stamp", "\n01-15 | 09:41:00\t-\tnot a crash" + three, 3 },
        { "a stamp quoted inside a message", crashEntry("01-15 | 09:41:00", "see\n01-15 | 09:40:00\t-\t") + entry, 2 },
        { "bytes that are not UTF-8 between them", "\n\xFF\xFE" + entry + "\n\xC0\x80" + entry + "\xED\xA0\x80", 2 },
        { "a stamp of no date", crashEntry("02-30 | 09:41:00") + entry, 1 },
        { "closed by the line safe mode leaves", three + kSafeModeLeftEntry, 0 },
        { "new crashes after the closing line", three + kSafeModeLeftEntry + entry, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(crashStamps(c.log).size(), c.count) << c.what;
}

// The decision on a device root: the log's tail and whether the settings file was written since.
class SafeModeDecision : public ::testing::Test {
protected:
    // Every decision test starts with an empty settings file on disk, so its write time can be
    // moved relative to the log's.
    void SetUp() override { ASSERT_TRUE(writeSettings(foundation::Value::dictionary())); }

    std::string logPath() const { return m_root.path(kDiagnosticLogPath); }
    std::string settingsPath() const { return m_root.path(kSettingsFilePath); }
    // The settings file last written an hour before the log.
    void settingsWrittenBeforeTheLog()
    {
        auto log = std::filesystem::last_write_time(logPath());
        // Moving the settings' time an hour before the log's means no settings were written since
        // the last crash.
        std::filesystem::last_write_time(settingsPath(), log - std::chrono::hours(1));
    }
    void settingsWrittenAfterTheLog()
    {
        auto log = std::filesystem::last_write_time(logPath());
        std::filesystem::last_write_time(settingsPath(), log + std::chrono::seconds(1));
    }

    testing::TempDeviceRoot m_root;
};

TEST_F(SafeModeDecision, ALoopIsSafeModeUntilTheSettingsChange)
{
    testing::writeBytes(logPath(), crashEntries({ "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00" }));
    settingsWrittenBeforeTheLog();
    EXPECT_EQ(safeModeNow(), SafeMode::On);
    EXPECT_TRUE(safeModeActive());
    settingsWrittenAfterTheLog();
    // Settings written after the log take a loop out of safe mode, into Left; a missing settings
    // file still answers Left.
    EXPECT_EQ(safeModeNow(), SafeMode::Left);
    std::filesystem::remove(settingsPath()); // a person reset the settings
    EXPECT_EQ(safeModeNow(), SafeMode::Left);
}

TEST_F(SafeModeDecision, ClosingALoopCountsOnlyNewCrashes)
{
    const std::string loop = crashEntries({ "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00" });
    testing::writeBytes(logPath(), loop);
    settingsWrittenAfterTheLog();
    ASSERT_EQ(safeModeNow(), SafeMode::Left);
    // Closing appends kSafeModeLeftEntry, so only crashes after it count. A single new crash with
    // older settings stays Off.
    closeCrashLoop();
    EXPECT_EQ(testing::fileBytes(logPath()), loop + kSafeModeLeftEntry); // appended, nothing lost
    EXPECT_EQ(safeModeNow(), SafeMode::Off);
    testing::writeBytes(logPath(), loop + kSafeModeLeftEntry + crashEntry("01-15 | 09:44:00"));
    settingsWrittenBeforeTheLog();
    EXPECT_EQ(safeModeNow(), SafeMode::Off) << "one new crash is not a loop";
}

// Whatever the log holds, the decision reads it without changing a byte.
TEST_F(SafeModeDecision, AnyLogIsReadAndLeftAsItIs)
{
    const std::string loop = crashEntries({ "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00" });
    // 64 << 20 is 67108864 bytes. Only the last kSafeModeLogTail bytes are read, so the loop at
    // the end is found, while a loop followed by that many bytes is not.
    const std::string text(64 << 20, 'x'); // 64 MiB
    struct Case {
        const char* what;
        std::string log;
        SafeMode expected;
    } cases[] = {
        { "no crash", "\nx=5", SafeMode::Off },
        { "empty", "", SafeMode::Off },
        { "huge, the loop at its end", text + loop, SafeMode::On },
        { "the loop followed by more than the tail read", loop + std::string(kSafeModeLogTail, 'y'), SafeMode::Off },
        { "not UTF-8 around the loop", "\xFF\xFE\xC0" + loop + "\n\xED\xA0\x80", SafeMode::On },
        { "not UTF-8 only", std::string(1000, '\xFF'), SafeMode::Off },
    };
    for (const Case& c : cases) {
        testing::writeBytes(logPath(), c.log);
        settingsWrittenBeforeTheLog();
        EXPECT_EQ(safeModeNow(), c.expected) << c.what;
        // The decision leaves any log byte for byte unchanged, even one that is not UTF-8.
        EXPECT_EQ(testing::fileBytes(logPath()), c.log) << c.what;
    }
}

TEST_F(SafeModeDecision, NoLogOrNoRootIsNoSafeMode)
{
    EXPECT_EQ(safeModeNow(), SafeMode::Off);
    // A directory at the log's path is not a readable log, and the answer is Off.
    std::filesystem::create_directory(logPath()); // not a file
    EXPECT_EQ(safeModeNow(), SafeMode::Off);
    foundation::setDeviceRoot("");
    EXPECT_EQ(safeModeNow(), SafeMode::Off);
}

} // namespace
} // namespace ombrel
