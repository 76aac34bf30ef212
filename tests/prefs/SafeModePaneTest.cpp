// Safe mode in the settings pane: the root page's banner with the bug report and the way out, the
// "Privacy & Safety" page, and leaving safe mode by a finger on either page.
#include "settings/SafeMode.h"
#include "tests/prefs/PaneFixture.h"
#include "tests/settings/CrashEntries.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace prefstest {
namespace {

namespace fs = std::filesystem;

class SafeModePane : public PaneFixture {
protected:
    std::string logPath() const { return hostPath("/var/mobile/log"); }
    std::string settingsPath() const { return hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist"); }

    // Three crashes a minute apart, written after the settings file was last changed.
    void crashLoop()
    {
        std::ofstream(logPath(), std::ios::binary | std::ios::trunc)
            << ombrel::testing::crashEntries({ "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00" });
        fs::last_write_time(settingsPath(), fs::last_write_time(logPath()) - std::chrono::hours(1));
    }

    static const host::SettingsSection* section(const host::SettingsPage& page, const std::string& header)
    {
        for (const host::SettingsSection& s : page.sections)
            if (s.header == header)
                return &s;
        return nullptr;
    }
};

TEST_F(SafeModePane, InSafeModeTheRootPageShowsTheBannerFirst)
{
    crashLoop();
    host::SettingsPage root = open({ "Ombrel" });
    ASSERT_FALSE(root.sections.empty());
    const host::SettingsSection& banner = root.sections.front();
    EXPECT_EQ(banner.header, "Safe Mode");
    EXPECT_NE(banner.footer.find("crashed three times within ten minutes"), std::string::npos) << banner.footer;
    ASSERT_EQ(banner.rows.size(), 2u);
    EXPECT_EQ(banner.rows[0].title, "Send Bug Report");
    EXPECT_EQ(banner.rows[0].kind, "button");
    EXPECT_EQ(banner.rows[0].action, "openEmail:");
    EXPECT_EQ(banner.rows[1].title, "Leave Safe Mode");
    EXPECT_EQ(banner.rows[1].action, "leaveSafeMode:");

    // The bug report carries the crashes.
    const std::string log = ombrel::testing::crashEntries({ "01-15 | 09:41:00", "01-15 | 09:42:00", "01-15 | 09:43:00" });
    ASSERT_TRUE(app->tap("Send Bug Report"));
    std::optional<host::MailSheet> sheet = app->mailSheet();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->attachments.size(), 1u);
    EXPECT_EQ(sheet->attachments[0].bytes, log);
}

TEST_F(SafeModePane, OutOfSafeModeThereIsNoBanner)
{
    // A fresh phone; then a loop the settings file was changed after.
    for (bool loopLeft : { false, true }) {
        if (loopLeft) {
            crashLoop();
            fs::last_write_time(settingsPath(), fs::last_write_time(logPath()) + std::chrono::seconds(1));
        }
        host::SettingsPage root = open({ "Ombrel" });
        EXPECT_EQ(section(root, "Safe Mode"), nullptr) << loopLeft;
        EXPECT_EQ(findRow(root, "Leave Safe Mode"), nullptr) << loopLeft;
        ASSERT_NE(findRow(root, "Privacy & Safety"), nullptr);
        host::SettingsPage safety = open({ "Ombrel", "Privacy & Safety" });
        EXPECT_EQ(safety.title, "Privacy & Safety");
        EXPECT_NE(findRow(safety, "Safe mode is off"), nullptr) << loopLeft;
        EXPECT_EQ(findRow(safety, "Leave Safe Mode"), nullptr) << loopLeft;
    }
    // Nothing of safe mode was stored: the settings file holds what it held.
    EXPECT_TRUE(setting(ombrel::kSafeModeLeftKey).isNull());
}

// Leaving from either page stores the key, which ends safe mode, and both pages show it at once.
TEST_F(SafeModePane, LeavingSafeModeFromEitherPage)
{
    const std::vector<std::vector<std::string>> pages = { { "Ombrel" }, { "Ombrel", "Privacy & Safety" } };
    for (const auto& path : pages) {
        SCOPED_TRACE(path.back());
        crashLoop();
        host::SettingsPage page = open(path); // the Settings application's device root is this test's from here
        ASSERT_EQ(ombrel::safeModeNow(), ombrel::SafeMode::On);
        if (path.size() == 2) {
            EXPECT_NE(findRow(page, "Safe mode is on"), nullptr);
        }
        const foundation::Value before = settings();
        ASSERT_TRUE(app->tap("Leave Safe Mode"));
        EXPECT_EQ(setting(ombrel::kSafeModeLeftKey).kind(), foundation::Value::Kind::Real) << "the time of leaving is stored";
        foundation::Value after = settings();
        after.erase(ombrel::kSafeModeLeftKey);
        EXPECT_EQ(after, before) << "every other setting is kept";
        EXPECT_EQ(ombrel::safeModeNow(), ombrel::SafeMode::Left);
        EXPECT_EQ(findRow(app->page(), "Leave Safe Mode"), nullptr);
        if (path.size() == 2) {
            EXPECT_NE(findRow(app->page(), "Safe mode is off"), nullptr);
            ASSERT_TRUE(app->back());
        }
        EXPECT_EQ(section(app->page(), "Safe Mode"), nullptr) << "the root page's banner went too";
        EXPECT_TRUE(messages().empty());
        writeSettings(before); // for the next page
    }
}

} // namespace
} // namespace prefstest
