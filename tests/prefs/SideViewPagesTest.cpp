// The side-view pages: the choosers list every plug-in with "None" first and mark the one chosen,
// a chosen plug-in that is gone goes back to none, the edge strip's slider, and the links to the
// settings pages of the plug-ins that have one.
#include "tests/prefs/PaneFixture.h"

#include <fstream>

namespace prefstest {
namespace {

using foundation::Value;

constexpr const char* kContacts = "vellumdrift274615-com.qx.contacts-imsosupercool";

using SideViewPages = PaneFixture;

std::vector<std::string> titles(const host::SettingsPage& page)
{
    std::vector<std::string> out;
    for (const host::SettingsRow& row : rows(page))
        out.push_back(row.title);
    return out;
}

std::vector<std::string> checked(const host::SettingsPage& page)
{
    std::vector<std::string> out;
    for (const host::SettingsRow& row : rows(page))
        if (row.checked)
            out.push_back(row.title);
    return out;
}

TEST_F(SideViewPages, TheChooserMarksTheChosenPluginAndStoresNone)
{
    setSetting("kLeftView", Value::string(kContacts));
    host::SettingsPage left = open({ "Ombrel", "Left Panel" });
    EXPECT_EQ(left.title, "Left View");
    EXPECT_EQ(titles(left), std::vector<std::string>({ "None", "Contacts", "Playlists" }));
    EXPECT_EQ(checked(left), std::vector<std::string>({ "Contacts" }));
    ASSERT_EQ(left.sections.size(), 1u);
    EXPECT_EQ(left.sections[0].header, "Side Views");
    EXPECT_EQ(left.sections[0].footer, "Facebook, Twitter, & Do Not Disturb will not work on firmwares prior to iOS 6.");

    ASSERT_TRUE(app->tap("None"));
    EXPECT_EQ(setting("kLeftView"), Value::string("__NONE__"));
    EXPECT_EQ(checked(app->page()), std::vector<std::string>({ "None" }));
    EXPECT_EQ(setting("kRightView"), Value::string("__NONE__")) << "the other side is not touched";
}

TEST_F(SideViewPages, AChosenPluginThatIsGoneGoesBackToNone)
{
    setSetting("kRightView", Value::string("com.example.uninstalled"));
    setSetting("kLeftView", Value::string(kContacts));
    host::SettingsPage right = open({ "Ombrel", "Right Panel" });
    EXPECT_EQ(right.title, "Right View");
    EXPECT_EQ(checked(right), std::vector<std::string>({ "None" }));
    EXPECT_EQ(setting("kRightView"), Value::string("__NONE__")) << "opening the page writes the reset";
    EXPECT_EQ(setting("kLeftView"), Value::string(kContacts));
}

TEST_F(SideViewPages, TheEdgeStripSliderGoesFrom5To40AndStartsAt10)
{
    Value all = settings();
    all.erase("kSideViewSlideInWidth");
    all.erase("kRightView");
    writeSettings(all);
    host::SettingsPage page = open({ "Ombrel", "Side Views" });
    EXPECT_EQ(titles(page), std::vector<std::string>({ "Right View", "Left View", "Slide in sensitivity (10)", "" }));
    const host::SettingsRow& slider = page.sections.back().rows.back();
    ASSERT_EQ(slider.kind, "slider");
    EXPECT_EQ(slider.minimum, 5);
    EXPECT_EQ(slider.maximum, 40);
    EXPECT_EQ(slider.shown, "10");
    EXPECT_EQ(page.sections.back().footer, "Slide from the right or left of the screen to reveal side views");
    EXPECT_EQ(findRow(page, "Right View")->shown, "") << "a default that matches no identifier marks nothing";

    ASSERT_TRUE(app->slide("Slide in sensitivity (10)", 25));
    EXPECT_EQ(setting("kSideViewSlideInWidth"), Value::real(25));
    host::Status refused = app->slide("Slide in sensitivity (10)", 41);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("goes from 5 to 40"), std::string::npos) << refused.error;
}

// A plug-in with settings is chosen like any other and linked under "Side View Settings"; one
// whose settings page class is missing is only chosen, and so is one without settings.
TEST_F(SideViewPages, PluginsWithSettingsAreLinkedToTheirPage)
{
    installPlugin("tuned.bundle", "TunedPanel");
    installPlugin("lost.bundle", "LostControllerPanel");
    installPlugin("plain.bundle", "PlainPanel");
    host::SettingsPage page = open({ "Ombrel", "Side Views" });
    ASSERT_EQ(page.sections.size(), 3u);
    EXPECT_EQ(page.sections[1].header, "Side View Settings");
    ASSERT_EQ(page.sections[1].rows.size(), 1u);
    EXPECT_EQ(page.sections[1].rows[0].title, "Tuned");
    EXPECT_EQ(page.sections[1].rows[0].kind, "link");

    host::SettingsPage choices = open({ "Ombrel", "Side Views", "Right View" });
    // In the order of the plug-in folder's listing.
    EXPECT_EQ(titles(choices), std::vector<std::string>({ "None", "Contacts", "Lost", "Plain", "Playlists", "Tuned" }));
    ASSERT_TRUE(app->tap("Tuned"));
    EXPECT_EQ(setting("kRightView"), Value::string("com.example.tuned"));

    host::SettingsPage tuned = open({ "Ombrel", "Side Views", "Tuned" });
    EXPECT_EQ(tuned.title, "Tuned Settings");
    EXPECT_NE(findRow(tuned, "Font"), nullptr);
}

// The chooser made while the file cannot be read shows the choice but writes nothing.
TEST_F(SideViewPages, AnUnreadableFileIsNeverWrittenByTheChooser)
{
    {
        std::ofstream(hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist"), std::ios::binary | std::ios::trunc) << "<plist><dict><key>kLeftView";
    }
    const std::string before = settingsBytes();
    host::SettingsPage left = open({ "Ombrel", "Left Panel" });
    EXPECT_EQ(checked(left), std::vector<std::string>({ "None" }));
    ASSERT_TRUE(app->tap("Contacts"));
    EXPECT_EQ(checked(app->page()), std::vector<std::string>({ "Contacts" }));
    EXPECT_EQ(settingsBytes(), before);
}

} // namespace
} // namespace prefstest
