// After the settings loader replaced a damaged settings file by the defaults, the pane's first page
// says so above its rows (what was wrong, where the copy is) until the person dismisses it; the
// next damage brings it back.
#include "settings/KeptCopies.h"
#include "settings/SettingsStore.h"
#include "tests/prefs/PaneFixture.h"
#include "tests/support/Files.h"

namespace prefstest {
namespace {

using SettingsResetPane = PaneFixture;

TEST_F(SettingsResetPane, TheFirstPageSaysItUntilDismissed)
{
    const std::string path = hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist");
    host::SettingsPage root = open({ "Ombrel" });
    EXPECT_EQ(findRow(root, "Dismiss"), nullptr) << "no banner without a reset";

    for (int damage = 1; damage <= 2; ++damage) {
        SCOPED_TRACE(damage);
        ombrel::testing::writeBytes(path, "");
        ombrel::loadSettings(); // as the lock screen reads it next
        const std::string kept = ombrel::damagedCopies(path).back();
        root = open({ "Ombrel" });
        ASSERT_FALSE(root.sections.empty());
        const host::SettingsSection& banner = root.sections.front();
        EXPECT_EQ(banner.header, "Settings Reset");
        EXPECT_NE(banner.footer.find("could not be read (it is empty)"), std::string::npos) << banner.footer;
        EXPECT_NE(banner.footer.find("/var/mobile/Library/Preferences/" + kept.substr(kept.rfind('/') + 1)), std::string::npos)
            << banner.footer;
        ASSERT_EQ(banner.rows.size(), 1u);
        EXPECT_EQ(banner.rows[0].title, "Dismiss");

        ASSERT_TRUE(app->tap("Dismiss"));
        EXPECT_EQ(findRow(app->page(), "Dismiss"), nullptr);
        EXPECT_EQ(open({ "Ombrel" }).sections.front().header, root.sections[1].header) << "gone for good";
        EXPECT_EQ(setting(ombrel::kSettingsResetSeenKey), foundation::Value::string(kept.substr(kept.rfind('/') + 1)));
        EXPECT_TRUE(ombrel::testing::fileBytes(kept)) << "dismissing keeps the copy";
    }
    EXPECT_TRUE(messages().empty()) << messages().front();
}

} // namespace
} // namespace prefstest
