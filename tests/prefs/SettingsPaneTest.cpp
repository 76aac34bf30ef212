// The pane's pages in the Settings application, driven as a person drives them: every setting a
// person is meant to change has a row of its kind, changes go to the settings file by identifier,
// and gestures offer what the lock screen will keep bound.
#include "settings/DefaultSettings.h"
#include "settings/SettingRanges.h"
#include "tests/prefs/PaneFixture.h"

#include <deque>
#include <map>
#include <set>

namespace prefstest {
namespace {

using foundation::Value;

constexpr const char* kContacts = "vellumdrift274615-com.qx.contacts-imsosupercool";

// Read by nothing, so there is nothing a person could want from it.
const std::set<std::string> kNotForPeople = { "kTrackSliderGrabSize" };

using PanePages = PaneFixture;

// Walks every page the links reach from the pane's first page, and checks each user-facing key of
// the default table against the row that stores it.
TEST_F(PanePages, EveryKeyAPersonChangesHasARowOfItsKind)
{
    std::map<std::string, std::pair<std::vector<std::string>, host::SettingsRow>> stored; // key -> page, row
    std::deque<std::vector<std::string>> pages { { "Ombrel" } };
    std::set<std::string> seen;
    while (!pages.empty()) {
        std::vector<std::string> path = pages.front();
        pages.pop_front();
        host::SettingsPage page = open(path);
        ASSERT_TRUE(page.error.empty()) << page.title << ": " << page.error;
        for (const host::SettingsRow& row : rows(page)) {
            if (!row.key.empty())
                stored.emplace(row.key, std::pair { path, row });
            if (row.kind == "link" && seen.insert(row.title).second) {
                pages.push_back(path);
                pages.back().push_back(row.title);
            }
        }
    }
    EXPECT_TRUE(messages().empty()) << messages().front();

    const Value defaults = ombrel::defaultSettings();
    for (const auto& [key, value] : *defaults.asDictionary()) {
        if (kNotForPeople.contains(key))
            continue;
        SCOPED_TRACE(key);
        auto it = stored.find(key);
        ASSERT_NE(it, stored.end()) << "no row stores " << key;
        const auto& [path, row] = it->second;
        switch (value.kind()) {
        case Value::Kind::Boolean:
            EXPECT_EQ(row.kind, "switch");
            break;
        case Value::Kind::Real:
            EXPECT_TRUE(row.kind == "slider" || row.kind == "field") << row.kind;
            if (row.kind == "slider") {
                ASSERT_TRUE(row.minimum && row.maximum);
                const ombrel::SettingRange* range = ombrel::settingRange(key);
                ASSERT_NE(range, nullptr);
                EXPECT_GE(*row.minimum, range->min);
                EXPECT_LE(*row.maximum, range->max);
                EXPECT_LE(*row.minimum, value.doubleValue());
                EXPECT_GE(*row.maximum, value.doubleValue());
            }
            break;
        case Value::Kind::String: {
            ASSERT_EQ(row.kind, "choices");
            // The default is one of the choices: a fresh phone's page shows a check mark.
            std::vector<std::string> choices = path;
            choices.push_back(row.title);
            host::SettingsPage list = open(choices);
            bool offered = false;
            for (const host::SettingsRow& choice : rows(list))
                offered = offered || choice.value == value;
            EXPECT_TRUE(offered) << *value.asString() << " is not offered on " << list.title;
            break;
        }
        default:
            ADD_FAILURE() << "a kind the pane has no row for";
        }
    }
    for (const char* slot : { "kApp0", "kApp1", "kApp2", "kApp3", "kApp4", "kPopupApp0", "kPopupApp1", "kPopupApp2", "kPopupApp3" }) {
        auto it = stored.find(slot);
        ASSERT_NE(it, stored.end()) << slot;
        EXPECT_EQ(it->second.second.kind, "choices") << slot;
    }
}

TEST_F(PanePages, TheFirstPageLinksEveryPageAndHasTheBugReportButton)
{
    host::SettingsPage first = open({});
    ASSERT_NE(findRow(first, "Ombrel"), nullptr) << "the pane's entry";
    host::SettingsPage root = open({ "Ombrel" });
    EXPECT_EQ(root.title, "Ombrel");
    for (const char* page : { "Applications", "Folder", "Gestures", "Track & Icons", "Lock Screen Items", "Privacy & Safety", "Side Views", "Left Panel", "Right Panel" }) {
        const host::SettingsRow* link = findRow(root, page);
        ASSERT_NE(link, nullptr) << page;
        EXPECT_EQ(link->kind, "link") << page;
    }
    bool button = false;
    for (const host::SettingsRow& row : rows(root))
        button = button || (row.kind == "button" && row.action == "openEmail:");
    EXPECT_TRUE(button);
}

// Each change made as a finger makes it lands in the file under its key, with the kind the library
// reads, and the file keeps everything else.
TEST_F(PanePages, ChangesGoToTheFileAsTheLibraryReadsThem)
{
    struct Case {
        std::vector<std::string> page;
        std::string verb, row, argument, key;
        Value stored;
    };
    const std::vector<Case> cases = {
        { { "Ombrel" }, "tap", "Flat Header", "", "kDateHeaderFlat", Value::boolean(true) },
        { { "Ombrel" }, "tap", "Enabled", "", "enabled", Value::boolean(false) },
        { { "Ombrel", "Font" }, "tap", "Chalkduster", "", "kDateHeaderFont", Value::string("Chalkduster") },
        { { "Ombrel", "Font Colour" }, "tap", "Red", "", "kDateHeaderFontColor", Value::string("_red") },
        { { "Ombrel", "Track & Icons" }, "slide", "Icon Size", "60", "kIconSize", Value::real(60) },
        { { "Ombrel", "Track & Icons" }, "slide", "Track Opacity", "0.5", "kTrackAlpha", Value::real(0.5) },
        { { "Ombrel" }, "type", "Clock Offset", "-12.5", "kDateHeaderFontOffset", Value::real(-12.5) },
        { { "Ombrel", "Applications", "Slot 4" }, "tap", "Calculator", "", "kApp3", Value::string("com.apple.calculator") },
        { { "Ombrel", "Folder", "Folder Slot 1" }, "tap", "None", "", "kPopupApp0", Value::string("") },
        { { "Ombrel", "Side Views", "Right View" }, "tap", "Contacts", "", "kRightView", Value::string(kContacts) },
    };
    boot();
    const std::size_t keys = settings().count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        host::SettingsPage page = open(c.page);
        host::Status done = c.verb == "tap" ? app->tap(c.row) : c.verb == "slide" ? app->slide(c.row, std::stod(c.argument)) : app->type(c.row, c.argument);
        ASSERT_TRUE(done) << done.error;
        EXPECT_EQ(setting(c.key), c.stored);
        EXPECT_GE(settings().count(), keys);
    }
    EXPECT_TRUE(messages().empty()) << messages().front();
    // What was set earlier is still there at the end.
    EXPECT_EQ(setting("kDateHeaderFlat"), Value::boolean(true));
    EXPECT_EQ(setting("kApp3"), Value::string("com.apple.calculator"));
}

// The row under a choice shows the chosen title, and the chosen item carries the check mark.
TEST_F(PanePages, AChoiceShowsItsTitleAndCheckMark)
{
    setSetting("kIconAnimation", Value::string("_fade"));
    host::SettingsPage track = open({ "Ombrel", "Track & Icons" });
    ASSERT_NE(findRow(track, "Animation"), nullptr);
    EXPECT_EQ(findRow(track, "Animation")->shown, "Fade");
    host::SettingsPage list = open({ "Ombrel", "Track & Icons", "Animation" });
    std::vector<std::string> checked;
    for (const host::SettingsRow& row : rows(list))
        if (row.checked)
            checked.push_back(row.title);
    EXPECT_EQ(checked, std::vector<std::string>({ "Fade" }));
    ASSERT_TRUE(app->tap("None"));
    EXPECT_EQ(setting("kIconAnimation"), Value::string("_none"));
    ASSERT_TRUE(app->back());
    EXPECT_EQ(findRow(app->page(), "Animation")->shown, "None");
}

// A gesture offers the actions of the widget list the lock screen builds, and binding one where no
// list is stored stores the standard list with it, so the code means the action chosen.
TEST_F(PanePages, AGestureStoresThePositionOfItsAction)
{
    Value all = settings();
    all.erase("kWidgets");
    writeSettings(all);
    host::SettingsPage tap = open({ "Ombrel", "Gestures", "Swipe Up" });
    std::vector<std::string> titles;
    for (const host::SettingsRow& row : rows(tap))
        titles.push_back(row.title);
    EXPECT_EQ(titles, std::vector<std::string>({ "None", "Torch", "Brightness", "Facebook", "Twitter", "Do Not Disturb", "Quick Note",
                          "Airplane Mode", "Wi-Fi", "Bluetooth", "Respring" }));
    ASSERT_TRUE(app->tap("Wi-Fi"));
    EXPECT_EQ(setting("kActivatorSlideUp"), Value::string("8"));
    const Value widgets = setting("kWidgets");
    ASSERT_NE(widgets.find("enabled"), nullptr);
    EXPECT_EQ(widgets.find("enabled")->asArray()->at(7), Value::string("wifi"));

    // A list of the person's own is used as it is.
    setSetting("kWidgets", Value::dictionary({ { "enabled", Value::array({ Value::string("note"), Value::string("torch") }) } }));
    ASSERT_TRUE(app->back());
    host::SettingsPage own = open({ "Ombrel", "Gestures", "Tap" });
    titles.clear();
    for (const host::SettingsRow& row : rows(own))
        titles.push_back(row.title);
    EXPECT_EQ(titles, std::vector<std::string>({ "None", "Quick Note", "Torch" }));
    ASSERT_TRUE(app->tap("Torch"));
    EXPECT_EQ(setting("kActivatorTap"), Value::string("2"));
}

struct OlderPhonePane : PaneFixture {
    OlderPhonePane() { profile = "iphone4s-5.1.1"; }
};

// Below 6.0 the lock screen leaves Facebook, Twitter and Do Not Disturb out of the list and drops
// codes 3 to 5, so the pane never offers what would not stay bound.
TEST_F(OlderPhonePane, AGestureOffersOnlyWhatStaysBound)
{
    Value all = settings();
    all.erase("kWidgets");
    writeSettings(all);
    host::SettingsPage hold = open({ "Ombrel", "Gestures", "Long Hold" });
    std::vector<std::string> titles;
    for (const host::SettingsRow& row : rows(hold))
        titles.push_back(row.title);
    EXPECT_EQ(titles, std::vector<std::string>({ "None", "Torch", "Brightness", "Bluetooth", "Respring" }));
    ASSERT_TRUE(app->tap("Bluetooth"));
    EXPECT_EQ(setting("kActivatorLongHold"), Value::string("6"));
}

} // namespace
} // namespace prefstest
