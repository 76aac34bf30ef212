// The scenario lines for lists and sheets (`scroll DY`, `sheet TITLE`, `compose send|cancel`) and
// the dump's rows of a list, through the command, on a phone that has a stand-in list panel loaded
// (ListPanelStandIn.cpp: rows "Person-N" 60 points high at (0, 20), tag 7001).

#include "tests/support/CommandRunner.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ombrel {
namespace {

using nlohmann::json;
using testing::ombrel;
using testing::Result;

class PanelLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = m_folder.folder() + "/device";
        Result init = ombrel({ "init", "--root", root, "--profile", "iphone4s-5.1.1" });
        ASSERT_EQ(init.status, 0) << init.err;
    }
    // The panel comes in at the first turn of the run loop: every scenario starts with a wait.
    Result run(const std::string& scenario) const
    {
        return ombrel({ "run", "--root", root, "--library", OMBREL_LIST_PANEL, "-" }, "wait 0.01\n" + scenario);
    }
    static json lastDump(const std::string& out)
    {
        json found;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            json parsed = json::parse(line, nullptr, false);
            if (parsed.is_object() && parsed.contains("windows"))
                found = parsed;
        }
        return found;
    }
    static const json* viewWithTag(const json& view, int tag)
    {
        if (view.value("tag", 0) == tag)
            return &view;
        for (const json& sub : view["subviews"])
            if (const json* found = viewWithTag(sub, tag))
                return found;
        return nullptr;
    }

    testing::TempDeviceRoot m_folder;
    std::string root;
};

TEST_F(PanelLines, TheDumpShowsTheRowsOnScreen)
{
    Result r = run("dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    json dump = lastDump(r.out);
    const json* list = nullptr;
    for (const json& window : dump["windows"])
        if (!list)
            list = viewWithTag(window, 7001);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["contentOffset"], json::array({ 0, 0 }));
    // 440 points of 60-point rows: 8 rows, the last cut at the bottom.
    ASSERT_EQ((*list)["rows"].size(), 8u);
    EXPECT_EQ((*list)["rows"][0], json({ { "section", 0 }, { "row", 0 }, { "text", "Person-0" }, { "highlighted", false } }));
    EXPECT_EQ((*list)["rows"][7]["text"], "Person-7");
    EXPECT_EQ((*list)["rows"][5]["accessoryType"], 3) << "a check mark";
    EXPECT_FALSE((*list)["rows"][6].contains("accessoryType")) << "a switch is an accessory view, not a type";
    const json* on = viewWithTag(*list, 7002);
    const json* field = viewWithTag(*list, 7003);
    ASSERT_TRUE(on && field);
    EXPECT_EQ((*on)["class"], "UISwitch");
    EXPECT_EQ((*on)["on"], true);
    EXPECT_EQ((*field)["text"], "typed");
}

struct LineCase {
    const char* name;
    const char* scenario;
    int status;
    const char* saying; // in the error output
};

const LineCase kLines[] = {
    // A drag from the finger's last point: 300 points up the list, then back past the top, which
    // springs back.
    { "ScrollMovesTheList",
        "down 100 200\ncancel\nscroll 300\nexpect view 7001 contentOffset.y 300\nexpect view 7001 rows.0.text Person-5\n"
        "scroll -1000\nwait 0.5\nexpect view 7001 contentOffset.y 0\n",
        0, "" },
    { "ScrollPastTheBottomStopsThere", "down 100 200\ncancel\nscroll 5000\nwait 0.5\nexpect view 7001 contentOffset.y 1960\n", 0, "" },
    { "TapThenSheetDials",
        "tap 100 110\nexpect event actionSheetShown title=Person-1\nwait 0.3\nsheet Call 555-1\n"
        "expect event callDialled number=555-1\nwait 0.3\nexpect locked yes\n",
        0, "" },
    { "SheetThenComposeSends",
        "tap 100 50\nwait 0.3\nsheet Text 555-0\nexpect event messageComposeShown recipient=555-0\nwait 0.5\n"
        "compose send\nexpect event composeFinished result=sent\nwait 0.5\nexpect locked yes\n",
        0, "" },
    { "ComposeCancelled", "tap 100 50\nwait 0.3\nsheet Text 555-0\nwait 0.5\ncompose cancel\nexpect event composeFinished result=cancelled\n", 0,
        "" },
    { "NoSheetToTap", "sheet Call 555-1\n", 1, "no action sheet with a button \"Call 555-1\" is shown" },
    { "NoSuchButton", "tap 100 110\nwait 0.3\nsheet Call 555-2\n", 1, "no action sheet with a button" },
    { "NoComposeSheet", "compose send\n", 1, "no compose sheet is shown" },
    { "NoListUnderTheFinger", "down 300 300\ncancel\nscroll 100\n", 1, "no list under the last touch" },
    { "ComposeNeedsSendOrCancel", "compose maybe\n", 2, "is neither send nor cancel" },
    { "ScrollNeedsADistance", "scroll far\n", 2, "is not a distance in points" },
    { "SheetNeedsATitle", "sheet\n", 2, "expected: sheet TITLE" },
    // The invariants about panels, against the stand-in's faults.
    { "UnlockAfterAPanelActionIsAViolation",
        "invariants\ntap 100 110\nwait 0.3\nsheet Call and unlock 555-1\nwait 0.5\n", 1,
        "invariant 10 (panel actions): unlocked after callDialled with no unlock asked for since" },
    { "ASheetOnScreenAfterRelockIsAViolation", "set enabled no\ninvariants\ntap 100 110\nwait 0.3\ncheck relocked\n", 1,
        "invariant 9 (parked): an action sheet (\"Person-1\") is on screen after the phone relocked" },
    { "APanelStandingOpenAfterRelockIsAViolation", "set enabled no\ninvariants\ncheck relocked\n", 1,
        "invariant 9 (parked): the left panel stands at x 0.000000, not parked at -220.000000" },
};

class PanelLineCases : public PanelLines, public ::testing::WithParamInterface<LineCase> { };

TEST_P(PanelLineCases, Run)
{
    const LineCase& c = GetParam();
    Result r = run(c.scenario);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.saying), std::string::npos) << r.err;
}

// A status bar left in the lock screen's style once the phone is unlocked: the stand-in library
// keeps it there; with the stock phone the same unlock leaves the home screen's.
TEST_F(PanelLines, AStatusBarNotBackToStockAfterAnUnlockIsAViolation)
{
    const std::string scenario = "invariants\ndrag 62 H-48 300 H-48\nwait 1\nexpect locked no\n";
    Result stuck = ombrel({ "run", "--root", root, "--library", OMBREL_STUCK_STATUS_BAR, "-" }, scenario);
    EXPECT_EQ(stuck.status, 1) << stuck.err;
    EXPECT_NE(stuck.err.find("invariant 15 (status bar): unlocked, the status bar is not the stock one: style 1"), std::string::npos) << stuck.err;
    Result stock = ombrel({ "run", "--root", root, "--stock", "-" }, scenario);
    EXPECT_EQ(stock.status, 0) << stock.err;
}

INSTANTIATE_TEST_SUITE_P(Lines, PanelLineCases, ::testing::ValuesIn(kLines), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ombrel
