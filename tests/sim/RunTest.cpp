// `ombrel run`: scenario lines checked before the device boots, expectations, dumps and the trace,
// through the command as a person runs it.

#include "platform/foundation/PropertyList.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>

namespace ombrel {
namespace {

using foundation::Value;
using nlohmann::json;
using testing::ombrel;
using testing::Result;

// Each test inits a device root with a fixed profile and drives "ombrel run" as a separate
// process.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = m_folder.folder() + "/device";
        Result init = ombrel({"init", "--root", root, "--profile", "iphone4s-5.1.1"});
        ASSERT_EQ(init.status, 0) << init.err;
    }
    // The stock phone runs the scenario given on standard input.
    Result run(const std::string& scenario, std::vector<std::string> extra = {"--stock"}) const
    {
        // With the default extra this builds "run --root ROOT --stock -"; the "-" makes the
        // scenario come from standard input, which is why errors name "<stdin>".
        std::vector<std::string> arguments{"run", "--root", root};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back("-");
        return ombrel(arguments, scenario);
    }
    // Standard output is split into lines and each is parsed; a line that is not JSON becomes a
    // discarded value instead of throwing, so callers can check is_object().
    static std::vector<json> lines(const std::string& out)
    {
        std::vector<json> parsed;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            parsed.push_back(json::parse(line, nullptr, false));
        return parsed;
    }

    testing::TempDeviceRoot m_folder;
    std::string root;
};

TEST_F(RunTest, ABadLineStopsTheRunBeforeItStartsWithItsLineNumber)
{
    struct Case {
        std::string scenario;
        int line;
        std::string says;
    };
    const Case cases[] = {
        {"lock\njump 1 2\n", 2, "unknown verb \"jump\""},
        {"# a comment\n\ndown 10\n", 3, "expected: down X Y"},
        {"wait abc\n", 1, "\"abc\" is not a number of seconds"},
        {"wait -1\n", 1, "not a number of seconds"},
        {"tap 10 12px\n", 1, "\"12px\" is not a coordinate"},
        {"tap W*2 10\n", 1, "\"W*2\" is not a coordinate"},
        {"move nan 3\n", 1, "\"nan\" is not a coordinate"},
        {"drag 1 2 3 4 0\n", 1, "not a number of steps"},
        {"drag 1 2 3\n", 1, "expected: drag X1 Y1 X2 Y2 [STEPS]"},
        {"lock now\n", 1, "expected: lock"},
        {"home twice\n", 1, "expected: home"},
        {"set kTrackSize big\n", 1, "\"big\" is not a valid real for kTrackSize"},
        {"set kNoSuchKey 1\n", 1, "kNoSuchKey is not a known setting"},
        {"set kLockBadges maybe\n", 1, "\"maybe\" is not a valid bool for kLockBadges"},
        {"set kWidgets {\"enabled\": [\"torch\", null]}\n", 1, "is not a valid dict for kWidgets"},
        {"set kTrackSize [75]\n", 1, "\"[75]\" is not a valid real for kTrackSize"},
        {"passcode\n", 1, "expected: passcode CODE"},
        {"type\n", 1, "expected: type TEXT"},
        {"type \n", 1, "expected: type TEXT"},
        {"type a\\tb\n", 1, "a backslash in TEXT must start"},
        {"type ends\\\n", 1, "a backslash in TEXT must start"},
        {"button\n", 1, "expected: button TITLE"},
        {"lock\nexpect locked maybe\n", 2, "\"maybe\" is not yes or no"},
        {"expect wonders\n", 1, "unknown expectation \"wonders\""},
        {"expect view four hidden no\n", 1, "\"four\" is not a view tag"},
        {"expect event\n", 1, "expected: expect event NAME"},
        {"expect event unlocked success\n", 1, "\"success\" is not FIELD=VALUE"},
        {"expect event bulletinShown title=\"Anna Haro\n", 1, "a value's quote is not closed"},
        {"expect event bulletinShown title=\"Anna\"Haro\n", 1, "a blank must follow a value's closing quote"},
        {"expect event bulletinShown title=\"a\\b\"\n", 1, "a backslash in a quoted VALUE must start"},
        {"expect lockview trackCenter [1,2] ~x\n", 1, "\"~x\" is not a tolerance"},
        {"expect view 500#x hidden no\n", 1, "\"500#x\" is not TAG#N"},
        {"expect views 500 many\n", 1, "\"many\" is not a count"},
        {"expect view 2 frame.y >= far\n", 1, "\"far\" is not a number to compare with"},
        {"bulletin\n", 1, "expected: bulletin APP TITLE [MESSAGE]"},
        {"bulletin com.apple.MobileSMS\n", 1, "expected: bulletin APP TITLE [MESSAGE]"},
        {"bulletin com.apple.MobileSMS \"Anna Haro\n", 1, "the title's quote is not closed"},
        {"bulletin com.apple.MobileSMS \"\" hi\n", 1, "the bulletin's title is empty"},
        {"bulletin com.apple.MobileSMS \"  \" hi\n", 1, "the bulletin's title is empty"},
        {"bulletin com.apple.MobileSMS \"Anna\"Haro hi\n", 1, "a blank must follow the title's closing quote"},
        {"bulletin com.apple.MobileSMS \"a\\b\" hi\n", 1, "a backslash in a quoted TITLE must start"},
        {"alert\n", 1, "expected: alert TEXT"},
        {"prefs\n", 1, "expected: prefs tap PAGE... ROW"},
        {"prefs jump Ombrel Enabled\n", 1, "expected: prefs tap PAGE... ROW"},
        {"prefs slide Size\n", 1, "expected: prefs tap PAGE... ROW"},
        {"prefs slide Ombrel Size big\n", 1, "\"big\" is not a number to slide to"},
        {"prefs tap Ombrel \"Track & Icons\n", 1, "a word's quote is not closed"},
    };
    for (const Case& c : cases) {
        Result result = run(c.scenario);
        // A bad line is a usage error with status 2 even when it follows a good line, such as the
        // first case's lock, because the whole scenario is checked before the device boots.
        EXPECT_EQ(result.status, 2) << c.scenario;
        // Errors start with "<stdin>:N: " and then give the message.
        EXPECT_NE(result.err.find("<stdin>:" + std::to_string(c.line) + ": "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << "nothing runs: " << c.scenario; // not even boot's trace
    }
}

TEST_F(RunTest, ASetLineTakesAJsonDictionaryWithBlanks)
{
    // A set value may be a JSON dictionary with blanks inside; the expectation is written compact
    // with keys in sorted order and still matches.
    Result result = run("set kWidgets {\"enabled\": [\"torch\", \"note\"], \"codes\": {\"tap\": 2}}\n"
                        "expect setting kWidgets {\"codes\":{\"tap\":2},\"enabled\":[\"torch\",\"note\"]}\n");
    EXPECT_EQ(result.status, 0) << result.err;
}

TEST_F(RunTest, AFailedExpectationStopsWithItsLineAndWhatWasFound)
{
    Result result = run("expect locked yes\n# the phone boots locked\nexpect locked no\nlock\n");
    EXPECT_EQ(result.status, 1);
    // The message gives the line, the expectation as written, and what was found.
    EXPECT_NE(result.err.find("<stdin>:3: expect locked no: found locked yes"), std::string::npos) << result.err;

    // Each expect event searches only the events after the one the previous expect event matched,
    // so a single lockScreenShown cannot satisfy two lines.
    Result event = run("expect event lockScreenShown\nexpect event lockScreenShown\n");
    EXPECT_EQ(event.status, 1) << "the second looks after the first match";
    EXPECT_NE(event.err.find("<stdin>:2: expect event lockScreenShown: no such event"), std::string::npos) << event.err;

    // A tag that no view carries is reported as such, not as a mismatched value.
    Result view = run("expect view 987654 hidden no\n");
    EXPECT_EQ(view.status, 1);
    EXPECT_NE(view.err.find("<stdin>:1: expect view 987654 hidden no: no view with tag 987654"), std::string::npos)
        << view.err;
}

TEST_F(RunTest, ViewsByIndexCountAndComparison)
{
    // With the library: three row applications (App Store, Messages, Mail) and the folder.
    Result met = run("expect views 500 3\nexpect view 500#0 center.x < 60\nexpect view 500#2 center.x > 150\n"
                     "expect view 500 center.x >= 197.5\nexpect view 2 frame.y <= H-100 ~100\n",
        {});
    // Passing an empty extra drops --stock, so these runs load the library whose views carry tag
    // 500.
    EXPECT_EQ(met.status, 0) << met.err;
    struct Case {
        const char* line;
        const char* found;
    } failing[] = {
        {"expect views 500 4", "found 3"},
        {"expect view 500#5 hidden no", "no view with tag 500 at index 5"},
        {"expect view 500#0 center.x > 60", "view 500 center.x is 45.5"},
        {"expect view 500#0 image < 3", "view 500 image is absent"},
        {"expect view 500#0 frame.4 0", "view 500 frame.4 is absent"},
        {"expect view 500#0 frame.1e30 0", "view 500 frame.1e30 is absent"},
        {"expect view 500#0 transform.18446744073709551616 0", "view 500 transform.18446744073709551616 is absent"},
    };
    for (const Case& c : failing) {
        Result result = run(std::string(c.line) + "\n", {});
        EXPECT_EQ(result.status, 1) << c.line;
        EXPECT_NE(result.err.find(c.found), std::string::npos) << result.err;
    }
}

TEST_F(RunTest, ASeedMakesTheRainReplay)
{
    // Released on the unlock button, the icons fall with random sizes and speeds.
    const std::string scenario = "down 160 H-78\nmove 220 H-78\nmove 275 H-78\nup 275 H-78\nwait 0.15\ndump\n";
    // The drag is run with the given seed and the windows of the last printed line, the dump, are
    // returned; empty output gives null.
    auto rain = [&](const char* seed) {
        Result result = run(scenario, {"--seed", seed});
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<json> out = lines(result.out);
        return out.empty() ? json() : out.back()["windows"];
    };
    // The same seed must give the same windows twice, and another seed different ones.
    json first = rain("5");
    EXPECT_FALSE(first.is_null());
    EXPECT_EQ(rain("5"), first);
    EXPECT_NE(rain("6"), first);
}

TEST_F(RunTest, AStepTheDeviceRefusesFails)
{
    // A line that parses but that the device cannot carry out fails at run time with status 1: the
    // locked phone shows no passcode keypad for the passcode line.
    Result result = run("lock\npasscode 1234\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("<stdin>:2: passcode 1234: no passcode keypad is shown"), std::string::npos) << result.err;
    // With no quick note open there is no keyboard to type on and no bar button to tap.
    result = run("type Buy milk\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("<stdin>:1: type Buy milk: no keyboard is shown"), std::string::npos) << result.err;
    result = run("button Save\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no navigation bar with a button \"Save\" is shown"), std::string::npos) << result.err;
    // The Settings application says why it could not.
    result = run("prefs tap Ombrel \"Colour of the Moon\"\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("<stdin>:1: prefs tap Ombrel \"Colour of the Moon\": ombrel prefs: no row \"Colour of the Moon\" on \"Ombrel\""),
        std::string::npos) << result.err;
}

// Notifications come only to a lock screen that is up, from installed applications.
TEST_F(RunTest, ARefusedNotificationFailsWithItsLine)
{
    struct Case {
        std::string scenario;
        std::string says;
    };
    // Each refusal comes at run time with status 1: an application that is not installed, and a
    // bulletin or an alert after the drag has unlocked the phone and the lock screen is gone.
    const Case cases[] = {
        {"bulletin com.example.none Hi\n", "<stdin>:1: bulletin com.example.none Hi: no application \"com.example.none\" is installed"},
        {"drag 62 H-48 300 H-48\nwait 1\nbulletin com.apple.MobileSMS Hi there\n",
            "<stdin>:3: bulletin com.apple.MobileSMS Hi there: the lock screen is not up"},
        {"drag 62 H-48 300 H-48\nwait 1\nalert Low Battery\n", "<stdin>:3: alert Low Battery: the lock screen is not up"},
    };
    for (const Case& c : cases) {
        Result result = run(c.scenario);
        EXPECT_EQ(result.status, 1) << c.scenario;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

// A bulletin's quoted title keeps its blanks and escapes; the message is the rest of the line.
TEST_F(RunTest, BulletinLinesAndTheirDump)
{
    // The title is quoted, with escaped quotes and a trailing escaped backslash; after it, leading
    // blanks are dropped and the message keeps its inner blanks and the "#", which is no comment
    // here.
    Result result = run("bulletin com.apple.MobileSMS \"Anna \\\"Ann\\\" Haro \\\\\"   See you   at 8 # not a comment\n"
                        "bulletin com.apple.mobilemail Invoice\n"
                        "dump\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const json bulletins = lines(result.out).back()["bulletins"];
    EXPECT_EQ(bulletins["count"], 2);
    // shown lists the later bulletin first, so the message bulletin is at index 1 and the mail
    // bulletin, which has no message, at index 0.
    EXPECT_EQ(bulletins["shown"][1], json({{"kind", "bulletin"}, {"app", "com.apple.MobileSMS"},
                                          {"title", "Anna \"Ann\" Haro \\"}, {"message", "See you   at 8 # not a comment"}, {"floating", false}}));
    EXPECT_EQ(bulletins["shown"][0]["message"], "");
    // This list frame is the one the next test writes as [0, 116, W, H-212].
    EXPECT_EQ(bulletins["list"], json({{"frame", {0, 116, 320, 268}}, {"hidden", false}, {"alpha", 1}}));
}

// An event's field value in double quotes holds blanks, quotes and backslashes, and is that text.
TEST_F(RunTest, AQuotedEventFieldValueHoldsBlanks)
{
    const std::string bulletin = "bulletin com.apple.MobileSMS \"Anna \\\"Ann\\\" Haro \\\\\" See you\n";
    // An unquoted app and a quoted title with the same escapes as the bulletin's must match the
    // event exactly.
    Result met = run(bulletin + "expect event bulletinShown app=com.apple.MobileSMS title=\"Anna \\\"Ann\\\" Haro \\\\\"\n");
    EXPECT_EQ(met.status, 0) << met.err;
    // A quoted first word, the title without its trailing backslash, and the first word unquoted
    // each differ from the full title, so none matches.
    for (const char* title : {"\"Anna\"", "\"Anna \\\"Ann\\\" Haro\"", "Anna"}) {
        Result result = run(bulletin + "expect event bulletinShown title=" + title + "\n");
        EXPECT_EQ(result.status, 1) << title;
        EXPECT_NE(result.err.find("no such event"), std::string::npos) << result.err;
    }
}

// W and H stand for the screen's size inside a list too.
TEST_F(RunTest, ScreenRelativeCoordinatesInsideAList)
{
    const std::string bulletin = "bulletin com.apple.mobilemail Invoice\n";
    // On the 320 by 480 screen W is 320, H-212 is 268 and W/2-160 is 0, so both lines equal the
    // frame [0,116,320,268]; blanks after commas do not matter.
    Result met = run(bulletin + "expect bulletins list.frame [0, 116, W, H-212]\nexpect bulletins list.frame [W/2-160,116,320,268]\n");
    EXPECT_EQ(met.status, 0) << met.err;
    // H gives 480, not 268, so this fails and the message shows the frame as found.
    Result failed = run(bulletin + "expect bulletins list.frame [0, 116, W, H]\n");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("bulletins list.frame is [0.0,116.0,320.0,268.0]"), std::string::npos) << failed.err;
    Result word = run(bulletin + "expect bulletins list.frame [0, 116, W, Height]\n");
    // Height is neither W nor H, so the bracket is not read as coordinates; the expected value is
    // then text, and no frame equals text.
    EXPECT_EQ(word.status, 1) << "not a coordinate: the list is text, and no frame is text";
}

TEST_F(RunTest, TheTraceIsJsonLinesInTimeOrder)
{
    // After 9 seconds the stock phone has dimmed its screen.
    Result result = run("wait 9\nexpect event screenDimmed\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<json> events = lines(result.out);
    ASSERT_FALSE(events.empty());
    // Times must never decrease from one line to the next, starting from 0.
    double last = 0;
    for (const json& event : events) {
        ASSERT_TRUE(event.is_object()) << result.out;
        ASSERT_TRUE(event["t"].is_number() && event["event"].is_string()) << event;
        EXPECT_GE(event["t"].get<double>(), last);
        last = event["t"];
    }
    // The lock screen appears at time 0 as an event line with no other fields.
    EXPECT_NE(std::find(events.begin(), events.end(), json{{"t", 0}, {"event", "lockScreenShown"}}), events.end())
        << result.out;
    EXPECT_EQ(events.back()["event"], "screenDimmed");
    // screenDimmed is the last event and comes at 8 seconds, inside the 9-second wait.
    EXPECT_NEAR(events.back()["t"].get<double>(), 8, 1e-9);
}

// One view in a dump and all its subviews must carry every field, each with the right JSON type.
void expectViewShape(const json& view, int depth = 0)
{
    // Recursion is bounded at 64 levels so runaway nesting fails instead of exhausting the stack;
    // an ASSERT here ends only the current call.
    ASSERT_LT(depth, 64);
    for (const char* key : {"class", "tag", "frame", "bounds", "center", "transform", "hidden", "alpha",
             "userInteraction", "backgroundColor", "presented", "subviews"})
        ASSERT_TRUE(view.contains(key)) << key << " in " << view.dump().substr(0, 200);
    EXPECT_TRUE(view["class"].is_string());
    EXPECT_TRUE(view["tag"].is_number_integer());
    // The view's frame and bounds and its presented frame are four numbers each.
    for (const json* rect : {&view["frame"], &view["bounds"], &view["presented"]["frame"]}) {
        ASSERT_EQ(rect->size(), 4u);
        for (const json& n : *rect)
            EXPECT_TRUE(n.is_number());
    }
    EXPECT_EQ(view["center"].size(), 2u);
    // The view's transform and the presented one are 16 numbers each.
    for (const json* matrix : {&view["transform"], &view["presented"]["transform"]}) {
        ASSERT_EQ(matrix->size(), 16u);
        for (const json& n : *matrix)
            EXPECT_TRUE(n.is_number());
    }
    EXPECT_TRUE(view["presented"]["opacity"].is_number());
    EXPECT_TRUE(view["hidden"].is_boolean() && view["userInteraction"].is_boolean());
    // backgroundColor may be null for no colour; otherwise it has four components, each from 0 to
    // 1.
    if (!view["backgroundColor"].is_null()) {
        ASSERT_EQ(view["backgroundColor"].size(), 4u) << view["backgroundColor"];
        for (const json& n : view["backgroundColor"])
            EXPECT_TRUE(n.is_number() && n >= 0 && n <= 1) << view["backgroundColor"];
    }
    // image and text are optional, but when present image is a string or null and text is a
    // string.
    if (view.contains("image")) {
        EXPECT_TRUE(view["image"].is_string() || view["image"].is_null());
    }
    if (view.contains("text")) {
        EXPECT_TRUE(view["text"].is_string());
    }
    for (const json& subview : view["subviews"])
        expectViewShape(subview, depth + 1);
}

TEST_F(RunTest, DumpShape)
{
    std::string file = m_folder.folder() + "/dump.json";
    // The dump at 0.5 seconds goes to standard output and, given a path, also to that file.
    Result result = run("wait 0.5\ndump\ndump " + file + "\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<json> out = lines(result.out);
    ASSERT_FALSE(out.empty());
    const json& dump = out.back();
    ASSERT_TRUE(dump.is_object()) << result.out;
    // The file's JSON must equal the last JSON line printed.
    EXPECT_EQ(json::parse(*testing::fileBytes(file)), dump) << "the file holds the same dump";

    EXPECT_NEAR(dump["time"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(dump["locked"], true);
    EXPECT_EQ(dump["passcodeKeypadShown"], false);
    EXPECT_TRUE(dump["frontApplication"].is_null());
    // With --stock no library is loaded, so each of these state keys must be present but null.
    for (const char* key : {"initialised", "lockScreen", "unlockInProgress", "responderGuard", "pendingApplication",
             "topBarHeight", "socialSheet", "socialHostingView", "systemVersion"})
        EXPECT_TRUE(dump["state"].contains(key) && dump["state"][key].is_null()) << key << ": no library, no values";
    EXPECT_TRUE(dump.contains("lockView") && dump["lockView"].is_null());
    // The hardware block is the state at boot: the back torch off, brightness at 0.5, and of the
    // radios and modes only wifi on.
    EXPECT_EQ(dump["hardware"], json({{"torch", {{"back", 0}}}, {"brightness", 0.5}, {"brightnessOverlay", false},
                                    {"wifi", true}, {"bluetooth", false}, {"airplaneMode", false}, {"doNotDisturb", false}}))
        << "the profile's back camera has a torch, the front one none; the hardware as it boots";
    ASSERT_TRUE(dump["windows"].is_array());
    ASSERT_FALSE(dump["windows"].empty());
    bool alertWindow = false;
    // Every window must pass the shape check; the lock screen's alert window must also fill the
    // 320 by 480 screen, with a black away view as its first subview.
    for (const json& window : dump["windows"]) {
        expectViewShape(window);
        if (window["class"] == "SBAlertWindow") {
            alertWindow = true;
            EXPECT_EQ(window["frame"], json({0, 0, 320, 480}));
            ASSERT_FALSE(window["subviews"].empty());
            const json& away = window["subviews"][0];
            EXPECT_EQ(away["class"], "SBAwayView");
            EXPECT_EQ(away["backgroundColor"], json({0, 0, 0, 1})) << "the lock screen stands on black";
        }
    }
    EXPECT_TRUE(alertWindow) << "the lock screen's window is on screen";
}

TEST_F(RunTest, SetWritesTheSettingsFileWithTheKindOfTheDefault)
{
    // Each value is stored with the kind of its key's default: 100 becomes a real and no becomes
    // the bool false.
    Result result = run("set kTrackSize 100\nset kLockBarDisabled no\nexpect event settingsWritten\n");
    ASSERT_EQ(result.status, 0) << result.err;
    auto file = foundation::readPropertyList(root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file->find("kTrackSize"), Value::real(100));
    EXPECT_EQ(*file->find("kLockBarDisabled"), Value::boolean(false));
}

TEST_F(RunTest, BadRequests)
{
    std::string scenario = m_folder.folder() + "/s.scn";
    testing::writeBytes(scenario, "lock\n");
    // Each of these is refused as a usage error before anything runs: a root that is not a device
    // root, a missing scenario file, a library file that does not exist, --library and --stock
    // together, and no scenario at all.
    const std::vector<std::string> cases[] = {
        {"run", "--root", m_folder.folder() + "/nothing", "--stock", scenario},
        {"run", "--root", root, "--stock", m_folder.folder() + "/missing.scn"},
        {"run", "--root", root, "--library", m_folder.folder() + "/libNone.so", scenario},
        {"run", "--root", root, "--library", scenario + "x", "--stock", scenario},
        {"run", "--root", root},
    };
    for (const auto& arguments : cases) {
        Result result = ombrel(arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(result.err.empty());
        // A refused request prints nothing on standard output.
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
} // namespace ombrel
