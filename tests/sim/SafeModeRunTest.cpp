// Safe mode through the command, with a library whose replacement throws when the voice assistant
// comes up (tests/springboard/ThrowingReplacement.cpp): diagnostic logs that are huge or not UTF-8 never
// stop it, never crash SpringBoard, and lose nothing.

#include "settings/KeptCopies.h"
#include "settings/SafeMode.h"
#include "tests/settings/CrashEntries.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace ombrel {
namespace {

namespace fs = std::filesystem;
using testing::ombrel;
using testing::Result;

// Three crashes, then the stock lock screen in safe mode, unlocked by the stock slider.
constexpr const char* kCrashThrice = "assistant on\nassistant on\nassistant on\n"
                                     "expect event springBoardRestarted restarts=3\n";
constexpr const char* kUnlockInSafeMode = "expect event safeMode\n"
                                          "expect no-event lockViewCreated\n"
                                          "expect locked yes\n"
                                          "drag 62 H-48 300 H-48\n"
                                          "wait 1\n"
                                          "expect event unlocked\n";

TEST(SafeModeRun, BadLogsNeverCrashAndAreNeverLost)
{
    const std::string loop = testing::crashEntries({ "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00" });
    const std::string text = std::string(32 << 20, 'x'); // 32 MiB of a valid log
    struct Case {
        const char* what;
        std::string log;
        bool crashes;      // the scenario crashes SpringBoard three times first
        bool keptAsIs;     // the log is still byte for byte what it was (else it starts with it)
        std::string moved; // what the log's kept copy holds afterwards (nothing: no such file)
    } cases[] = {
        { "not UTF-8", "\n\xFF old entry \xC0\x80", true, false, "\n\xFF old entry \xC0\x80" },
        { "huge", text, true, false, "" },
        { "huge, a crash loop at its end and bytes that are not UTF-8 after it", text + loop + "\n\xFF\xFE", false, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TemporaryFolder folder("ombrel-safe-mode");
        const std::string root = folder.path() + "/device";
        ASSERT_EQ(ombrel({ "init", "--root", root }).status, 0);
        const std::string log = root + "/var/mobile/log", settings = root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist";
        testing::writeBytes(log, c.log);
        fs::last_write_time(settings, fs::last_write_time(log) - std::chrono::hours(1));

        Result run = ombrel({ "run", "--root", root, "--seed", "43", "--library", OMBREL_CRASHING_LIBRARY, "-" },
            std::string(c.crashes ? kCrashThrice : "expect no-event springBoardCrashed\n") + kUnlockInSafeMode);
        EXPECT_EQ(run.status, 0) << run.err;

        std::optional<std::string> after = testing::fileBytes(log);
        ASSERT_TRUE(after);
        if (c.keptAsIs) {
            EXPECT_TRUE(*after == c.log) << "the log changed";
        } else {
            EXPECT_EQ(crashStamps(*after).size(), 3u);
            if (c.moved.empty()) {
                EXPECT_TRUE(after->starts_with(c.log)) << "the old entries are not at the log's start";
            }
        }
        const std::vector<std::string> kept = damagedCopies(log);
        EXPECT_EQ(kept.size(), c.moved.empty() ? 0u : 1u);
        EXPECT_EQ(kept.empty() ? "" : testing::fileBytes(kept.back()).value_or(""), c.moved);
    }
}

// Without crash entries there is no safe mode: a library that crashes at every start, on a phone
// whose log cannot be written, makes the run give up after 10 starts in a row instead of looping.
TEST(SafeModeRun, ACrashAtEveryStartWithoutALogEndsTheRun)
{
    testing::TemporaryFolder folder("ombrel-safe-mode");
    const std::string root = folder.path() + "/device";
    ASSERT_EQ(ombrel({ "init", "--root", root }).status, 0);
    // Folders with something in them where the log and its kept copy go: neither can be replaced.
    for (const char* path : { "/var/mobile/log", "/var/mobile/log.bad" }) {
        fs::create_directories(root + path);
        testing::writeBytes(root + path + "/kept", "kept");
    }
    Result run = ombrel({ "run", "--root", root, "--library", OMBREL_CRASHING_AT_LOCK_LIBRARY, "-" }, "lock\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("SpringBoard crashed at each of 10 starts in a row"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("springBoardRestarted"), std::string::npos) << "launchd started it again";
    for (const char* path : { "/var/mobile/log", "/var/mobile/log.bad" })
        EXPECT_EQ(testing::fileBytes(root + path + "/kept").value_or(""), "kept") << path;
}

} // namespace
} // namespace ombrel
