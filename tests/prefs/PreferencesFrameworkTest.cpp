// The Settings application's list framework on its own, under the pane: row lists read from a
// property list (every standard kind; rows that cannot be made left out and said), the standard
// setter and getter against a preference domain's file (one key set, the rest kept, the row's
// notification posted, a file that cannot be read never written over), and domain names that
// could leave the preferences folder.
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/PreferenceDomain.h"
#include "platform/preferences/SpecifierPlist.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"
#include <gtest/gtest.h>

using foundation::Value;
using preferences::CellType;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

Value row(std::initializer_list<std::pair<const char*, Value>> entries)
{
    Value r = Value::dictionary();
    for (const auto& [key, value] : entries)
        r.set(key, value);
    return r;
}

Value s(const char* text) { return Value::string(text); }

class PreferencesFramework : public ::testing::Test {
protected:
    void TearDown() override { preferences::setPreferenceErrorListener({}); }

    std::string domainFile() const { return root.path("/var/mobile/Library/Preferences/com.test.pane.plist"); }
    Ref<Object> page()
    {
        Ref<Object> made = runtime::alloc(preferences::listControllerClass());
        return Ref<Object>(runtime::send<Object*>(made.get(), Sel("init")));
    }

    ombrel::testing::TempDeviceRoot root { "ombrel-preferences" };
    // Nothing here runs from a run-loop turn, so the pool is the test's to drain.
    runtime::AutoreleasePool pool;
};

TEST_F(PreferencesFramework, ARowListMakesEveryStandardKindAndSaysWhatItLeavesOut)
{
    Value list = row({
        { "title", s("Track") },
        { "items", Value::array({
            row({ { "cell", s("PSGroupCell") }, { "label", s("Thumb") }, { "footerText", s("Below.") } }),
            row({ { "cell", s("PSSwitchCell") }, { "label", s("Curved") }, { "key", s("kCurve") }, { "defaults", s("com.test.pane") } }),
            row({ { "cell", s("PSSliderCell") }, { "key", s("kSize") }, { "min", Value::integer(5) }, { "max", Value::integer(40) } }),
            row({ { "cell", s("PSLinkListCell") }, { "label", s("Theme") }, { "key", s("kTheme") },
                  { "validValues", Value::array({ s("dark"), s("light"), Value::integer(3) }) },
                  { "validTitles", Value::array({ s("Dark"), s("Light") }) } }),
            row({ { "cell", s("PSEditTextCell") }, { "label", s("Offset") }, { "key", s("kOffset") } }),
            row({ { "cell", s("PSStaticTextCell") }, { "label", s("About") } }),
            row({ { "cell", s("PSLinkCell") }, { "label", s("More") }, { "detail", s("PSListController") } }),
            row({ { "cell", s("PSButtonCell") }, { "label", s("Send") }, { "action", s("send:") }, { "id", s("SendButton") } }),
            row({ { "cell", s("PSWobbleCell") }, { "label", s("Unknown kind") } }),
            row({ { "cell", s("PSLinkCell") }, { "label", s("Gone") }, { "detail", s("NoSuchController") } }),
            s("not a row"),
        }) },
    });
    Ref<Object> target = page();
    preferences::RowList rows = preferences::rowsFromPropertyList(list, target.get());

    EXPECT_EQ(rows.error, "");
    EXPECT_EQ(rows.title, "Track");
    struct Expected {
        const char* name;
        CellType kind;
        bool storesValue;
    };
    const std::vector<Expected> expected = {
        { "Thumb", CellType::Group, false }, { "Curved", CellType::Switch, true }, { "", CellType::Slider, true },
        { "Theme", CellType::LinkList, true }, { "Offset", CellType::EditText, true }, { "About", CellType::StaticText, false },
        { "More", CellType::Link, false }, { "Send", CellType::Button, false },
    };
    ASSERT_EQ(rows.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.rows[i]->name, expected[i].name);
        EXPECT_EQ(rows.rows[i]->cellType, expected[i].kind);
        EXPECT_EQ(rows.rows[i]->setter == Sel("setPreferenceValue:specifier:"), expected[i].storesValue);
        EXPECT_EQ(rows.rows[i]->getter == Sel("readPreferenceValue:"), expected[i].storesValue);
    }
    // A choice without a title shows its value; the id names the row.
    EXPECT_EQ(rows.rows[3]->titles, (std::vector<std::string> { "Dark", "Light", "3" }));
    EXPECT_EQ(rows.rows[7]->m_identifier, "SendButton");
    EXPECT_EQ(rows.rows[6]->detailControllerClass, preferences::listControllerClass());
    EXPECT_EQ(rows.skipped, (std::vector<std::string> { "row 9: unknown kind 'PSWobbleCell'", "row 10: no page class 'NoSuchController'",
                                "row 11 is not a dictionary" }));

    // A list with no rows at all is one error, and no rows.
    preferences::RowList none = preferences::rowsFromPropertyList(row({ { "title", s("Empty") } }), target.get());
    EXPECT_TRUE(none.rows.empty());
    EXPECT_NE(none.error, "");
}

// The standard setter sets one key in the file, keeps the others, removes a key for a null value
// and posts the row's notification; the getter answers the stored value, else the row's default.
TEST_F(PreferencesFramework, TheStandardSetterStoresOneKeyAndPostsTheRowsNotification)
{
    ASSERT_TRUE(foundation::writePropertyList(domainFile(), row({ { "kOther", s("kept") } })));
    Ref<Object> target = page();
    preferences::RowList rows = preferences::rowsFromPropertyList(
        row({ { "items", Value::array({ row({ { "cell", s("PSSwitchCell") }, { "key", s("kCurve") }, { "defaults", s("com.test.pane") },
                                              { "default", Value::boolean(true) }, { "PostNotification", s("com.test.pane/changed") } }) }) } }),
        target.get());
    ASSERT_EQ(rows.rows.size(), 1u);
    Object* curve = rows.rows[0].get();
    int posted = 0;
    int token = foundation::NotificationCenter::defaultCenter().addObserver("com.test.pane/changed", nullptr, [&](const auto&) { ++posted; });

    const Sel set("setPreferenceValue:specifier:"), get("readPreferenceValue:");
    EXPECT_EQ(runtime::send<Value>(target.get(), get, curve), Value::boolean(true)) << "the default, nothing stored yet";
    runtime::send<void>(target.get(), set, Value::boolean(false), curve);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(runtime::send<Value>(target.get(), get, curve), Value::boolean(false));
    std::optional<Value> file = foundation::readPropertyList(domainFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, row({ { "kOther", s("kept") }, { "kCurve", Value::boolean(false) } }));

    runtime::send<void>(target.get(), set, Value(), curve);
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(*foundation::readPropertyList(domainFile()), row({ { "kOther", s("kept") } }));
    foundation::NotificationCenter::defaultCenter().removeObserver(token);
}

// A file that is there but is not a dictionary is never written over: the refusal goes to the
// listener, no notification is posted, and the bytes stay.
TEST_F(PreferencesFramework, AFileThatCannotBeReadIsRefusedAndLeftAsItIs)
{
    const std::vector<std::string> files = { "<plist version=\"1.0\"><dict><key>k</key>", "", "\xff\xfe not a property list",
                                             "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>" };
    for (const std::string& content : files) {
        SCOPED_TRACE(content);
        ombrel::testing::writeBytes(domainFile(), content);
        std::vector<std::string> refusals;
        preferences::setPreferenceErrorListener([&](const std::string& m) { refusals.push_back(m); });
        Ref<Object> target = page();
        preferences::RowList rows = preferences::rowsFromPropertyList(
            row({ { "items", Value::array({ row({ { "cell", s("PSSwitchCell") }, { "key", s("kCurve") }, { "defaults", s("com.test.pane") },
                                                  { "PostNotification", s("com.test.pane/changed") } }) }) } }),
            target.get());
        int posted = 0;
        int token = foundation::NotificationCenter::defaultCenter().addObserver("com.test.pane/changed", nullptr, [&](const auto&) { ++posted; });
        runtime::send<void>(target.get(), Sel("setPreferenceValue:specifier:"), Value::boolean(true), static_cast<Object*>(rows.rows[0].get()));
        foundation::NotificationCenter::defaultCenter().removeObserver(token);

        EXPECT_EQ(ombrel::testing::fileBytes(domainFile()), content);
        EXPECT_EQ(posted, 0);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_NE(refusals[0].find("nothing was changed"), std::string::npos) << refusals[0];
    }
}

TEST_F(PreferencesFramework, ADomainNameThatCouldLeaveTheFolderIsNoDomain)
{
    struct Case {
        const char* domain;
        bool isDomain;
    };
    const Case cases[] = { { "com.test.pane", true }, { "", false }, { "..", false }, { "../../../etc/passwd", false },
                           { "a/b", false }, { ".hidden", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        EXPECT_EQ(!preferences::domainPath(c.domain).empty(), c.isDomain);
        preferences::StoreResult stored = preferences::storePreference(c.domain, "k", Value::boolean(true));
        EXPECT_EQ(bool(stored), c.isDomain) << stored.error;
    }
    // Nothing was written anywhere but the one domain's file.
    EXPECT_TRUE(foundation::fileExists(domainFile()));
    EXPECT_FALSE(foundation::fileExists(root.path("/var/mobile/Library/a")));
}

} // namespace
