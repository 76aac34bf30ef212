// The pane with a settings file it cannot read first: missing, or bytes that are no property list.
// A finger on every row of every page (switches flipped, sliders moved, fields typed into, choices
// chosen, the side-view choosers opened and chosen in) leaves it exactly so. A file the pane made
// with one key in it would never get the default application slots, and the next lock screen
// would show no icons; one it wrote over would lose what the person had.
#include "tests/prefs/PaneFixture.h"
#include "tests/support/Files.h"

#include <deque>
#include <filesystem>
#include <set>

namespace prefstest {
namespace {

namespace fs = std::filesystem;

struct Unreadable {
    const char* name;
    std::optional<std::string> bytes; // nothing: no file at all
};
void PrintTo(const Unreadable& u, std::ostream* out) { *out << u.name; }

class PaneWithoutSettings : public PaneFixture, public ::testing::WithParamInterface<Unreadable> {
protected:
    std::string settingsPath() const { return hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist"); }
    void expectUntouched(const std::string& what)
    {
        if (GetParam().bytes) {
            EXPECT_EQ(settingsBytes(), *GetParam().bytes) << what;
        } else {
            EXPECT_FALSE(fs::exists(settingsPath())) << what << " wrote " << settingsBytes();
        }
    }
};

TEST_P(PaneWithoutSettings, NoRowOfAnyPageWritesTheFile)
{
    boot();
    fs::remove(settingsPath());
    if (GetParam().bytes)
        ombrel::testing::writeBytes(settingsPath(), *GetParam().bytes);

    std::deque<std::vector<std::string>> pages { { "Ombrel" } };
    std::set<std::vector<std::string>> seen { { "Ombrel" } };
    std::size_t acted = 0;
    while (!pages.empty()) {
        const std::vector<std::string> path = pages.front();
        pages.pop_front();
        host::SettingsPage page = open(path);
        expectUntouched("opening " + path.back());
        std::string label; // a slider without a title is named by the row above it
        for (const host::SettingsRow& row : rows(page)) {
            const std::string title = row.title.empty() ? label : row.title;
            label = row.title;
            if (row.kind == "link" || row.kind == "choices") {
                std::vector<std::string> next = path;
                next.push_back(row.title);
                if (seen.insert(next).second)
                    pages.push_back(next);
                continue;
            }
            if (row.kind == "text" || row.kind == "value" || (row.kind == "button" && row.action == "openEmail:"))
                continue;
            open(path); // each row from the page as it first shows
            if (row.kind == "slider")
                (void)app->slide(title, (row.minimum.value_or(0) + row.maximum.value_or(1)) / 2);
            else if (row.kind == "field")
                (void)app->type(title, "4");
            else
                (void)app->tap(title);
            ++acted;
            expectUntouched(path.back() + " > " + title + " (" + row.kind + ")");
        }
    }
    EXPECT_GT(acted, 50u) << "the walk reached the pane's rows";
    EXPECT_TRUE(seen.contains(std::vector<std::string>({ "Ombrel", "Left Panel" })));
    EXPECT_FALSE(messages().empty()) << "the refusals are said";
}

INSTANTIATE_TEST_SUITE_P(Files, PaneWithoutSettings,
    ::testing::Values(Unreadable { "missing", std::nullopt }, Unreadable { "notAPropertyList", "\x01\x02not a property list" },
        Unreadable { "cutShort", "<?xml version=\"1.0\"?><plist><dict><key>kLeftView</key><string>__NO" }),
    [](const auto& info) { return std::string(info.param.name); });

// The side-view chooser with no settings file shows the choices, marks the one chosen on screen,
// stores nothing and says so.
using ChooserWithoutSettings = PaneFixture;

TEST_F(ChooserWithoutSettings, ShowsTheChoiceAndStoresNothing)
{
    boot();
    fs::remove(hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist"));
    host::SettingsPage left = open({ "Ombrel", "Left Panel" });
    ASSERT_NE(findRow(left, "None"), nullptr);
    EXPECT_TRUE(findRow(left, "None")->checked);
    ASSERT_TRUE(app->tap("Contacts"));
    EXPECT_TRUE(findRow(app->page(), "Contacts")->checked);
    EXPECT_FALSE(fs::exists(hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist")));
    ASSERT_FALSE(messages().empty());
    EXPECT_NE(messages().back().find("is missing"), std::string::npos) << messages().back();
}

} // namespace
} // namespace prefstest
