// "Locked Screen Access": the audit of this phone as a page of the pane, and the allowed-while-locked
// choices storing one entry of the policy dictionary each, whatever the file held before.
#include "tests/prefs/PaneFixture.h"

namespace prefstest {
namespace {

using foundation::Value;

constexpr const char* kContacts = "vellumdrift274615-com.qx.contacts-imsosupercool";

using LockedScreenAccess = PaneFixture;

const host::SettingsSection* section(const host::SettingsPage& page, const std::string& header)
{
    for (const host::SettingsSection& s : page.sections)
        if (s.header == header)
            return &s;
    return nullptr;
}

TEST_F(LockedScreenAccess, ShowsWhatAStrangerCanDoOnThisPhone)
{
    setSetting("kRightView", Value::string(kContacts));
    setSetting("kAllowWhenLocked", Value::dictionary({ { "call", Value::string("ask") }, { "camera", Value::string("refuse") } }));
    host::SettingsPage page = open({ "Ombrel", "Privacy & Safety", "Locked Screen Access" });
    struct Shown {
        const char* header;
        const char* policy;
        const char* inFooter;
    } cases[] = {
        { "Camera", "Refused", "the camera button" },
        { "Right Panel: Contacts", "Allowed", "38 contact names" },
        { "Calls", "Ask First", "Dials any of" },
        // This phone has no passcode; each application says what it would do with one.
        { "Applications", "Allowed",
            "App Store (com.apple.AppStore), in the row: opens it and unlocks the phone at once; with a passcode set it would ask for it first." },
        { "Applications", "Allowed",
            "Calculator (com.apple.calculator), in the folder: opens it and unlocks the phone at once; with a passcode set it would ask for it first." },
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.header);
        const host::SettingsSection* s = section(page, c.header);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->rows.size(), 1u);
        EXPECT_EQ(s->rows[0].shown, c.policy);
        EXPECT_NE(s->footer.find(c.inFooter), std::string::npos) << s->footer;
    }
    ASSERT_NE(section(page, "Notifications"), nullptr);
    EXPECT_EQ(section(page, "Torch"), nullptr) << "no gesture is bound to the torch";
    const host::SettingsSection* choices = section(page, "Allow When Locked");
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->rows.size(), 18u) << "a choice for every action";
    EXPECT_TRUE(messages().empty()) << messages().front();
}

TEST_F(LockedScreenAccess, AChoiceStoresItsEntryAndKeepsTheOthers)
{
    const Value asked = Value::string("ask");
    struct Case {
        const char* what;
        std::optional<Value> before;
        Value after;
    } cases[] = {
        { "no policy yet", std::nullopt, Value::dictionary({ { "torch", asked } }) },
        { "other entries, one for no action", Value::dictionary({ { "camera", Value::string("refuse") }, { "flashlight", Value::string("ask") } }),
            Value::dictionary({ { "camera", Value::string("refuse") }, { "flashlight", Value::string("ask") }, { "torch", asked } }) },
        { "a value that is no dictionary, which meant allowed", Value::string("refuse"), Value::dictionary({ { "torch", asked } }) },
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value file = settings();
        if (c.before)
            file.set("kAllowWhenLocked", *c.before);
        else
            file.erase("kAllowWhenLocked");
        writeSettings(file);
        open({ "Ombrel", "Privacy & Safety", "Locked Screen Access", "Torch" });
        ASSERT_TRUE(app->tap("Ask First"));
        EXPECT_EQ(setting("kAllowWhenLocked"), c.after);
        ASSERT_TRUE(app->back());
        EXPECT_EQ(findRow(app->page(), "Torch")->shown, "Ask First");
    }
    EXPECT_TRUE(messages().empty()) << messages().front();
}

// The switch stores its own key, outside the default table: a fresh file has none and shows it off.
TEST_F(LockedScreenAccess, LockBadgesSwitchStoresItsOwnKey)
{
    boot();
    EXPECT_EQ(setting("kLockBadges"), Value());
    const host::SettingsPage page = open({ "Ombrel", "Privacy & Safety" });
    const host::SettingsRow* row = findRow(page, "Lock Badges");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, "switch");
    EXPECT_EQ(row->shown, "OFF");
    for (bool on : { true, false }) {
        ASSERT_TRUE(app->tap("Lock Badges"));
        EXPECT_EQ(setting("kLockBadges"), Value::boolean(on));
        const host::SettingsPage now = app->page();
        const host::SettingsRow* flipped = findRow(now, "Lock Badges");
        ASSERT_NE(flipped, nullptr);
        EXPECT_EQ(flipped->shown, on ? "ON" : "OFF");
    }
    EXPECT_TRUE(messages().empty()) << messages().front();
}

} // namespace
} // namespace prefstest
