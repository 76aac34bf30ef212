// `ombrel audit` held against what a stranger actually reaches: phones built from a few settings
// combinations, each audited, then fuzzed with its settings kept (`ombrel fuzz --settings`: random
// sequences that change no setting, on a phone without a passcode). The actions the campaign ran
// or refused are exactly the actions the audit lists, and the refused ones exactly those it lists
// as refused. Also the audit's text and its refusals of bad requests.

#include "tests/support/CommandRunner.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace ombrel {
namespace {

using testing::ombrel;

// Identifiers that the cases below store as the left or right panel's plug-in. The text audit is
// expected to show kContacts as "Right Panel: Contacts".
constexpr const char* kContacts = "vellumdrift274615-com.qx.contacts-imsosupercool";
constexpr const char* kPlaylists = "vellumdrift274615-com.qx.playlists-imsosupercool";
// The settings file's path inside a device root. It is appended to a root so the settings can be
// copied out for `fuzz --settings`.
constexpr const char* kSettingsFile = "/var/mobile/Library/Preferences/com.qx.ombrel.plist";

// The audit's actions as two sets. `refused` is the subset of `all` whose policy is "refuse".
struct Listed {
    std::set<std::string> all, refused;
};

// Runs the audit in JSON form and collects the action names. EXPECT_EQ is used rather than
// ASSERT_EQ because gtest's ASSERT macros only work in functions that return void.
Listed listedActions(const std::string& root)
{
    testing::Result audit = ombrel({ "audit", "--root", root, "--json" });
    EXPECT_EQ(audit.status, 0) << audit.err;
    Listed listed;
    const nlohmann::json list = nlohmann::json::parse(audit.out);
    for (const nlohmann::json& entry : list["entries"])
        if (entry["action"].is_string()) {
            listed.all.insert(entry["action"].get<std::string>());
            // A JSON value compared with a string literal is false for a missing policy or any
            // other value. Such an action goes into `all` only.
            if (entry["policy"] == "refuse")
                listed.refused.insert(entry["action"].get<std::string>());
        }
    return listed;
}

// The names after "ombrel fuzz: actions reached:" (or "refused:") in the campaign's summary.
std::set<std::string> summaryActions(const std::string& err, const std::string& which)
{
    std::set<std::string> names;
    std::smatch line;
    // Captures the rest of the summary line after the colon. If the campaign printed no such line,
    // the result is an empty set.
    if (!std::regex_search(err, line, std::regex("ombrel fuzz: actions " + which + ":([^\n]*)")))
        return names;
    std::istringstream words(line[1].str());
    std::string name, count;
    // The words come in name-and-count pairs. For example, " camera 4 flashlight 1" yields
    // {camera, flashlight}. The word "none" ends the reading, and a trailing name with no count
    // after it is not inserted.
    while (words >> name && name != "none" && words >> count)
        names.insert(name);
    return names;
}

// Each case builds a phone, audits it, then fuzzes a copy of its settings. The actions the
// campaign touched must match the audit's list both ways.
TEST(AuditAgainstFuzz, WhatAStrangerReachesIsWhatTheAuditLists)
{
    // The name only labels failures. The profile is given to both init and fuzz so the campaign
    // plays on the same kind of phone that was audited. The settings are applied in order.
    struct Case {
        const char* name;
        const char* profile;
        std::vector<std::pair<const char*, std::string>> settings;
    } cases[] = {
        { "the fresh phone: the camera and the row", "iphone5-6.1", {} },
        { "gestures (code 1 unbound: the front camera has no flash) and the contacts panel", "iphone5-6.1",
            { { "kWidgets", R"({"enabled": ["torch", "wifi", "brightness"]})" }, { "kActivatorTap", "1" },
                { "kActivatorSlideRight", "2" }, { "kActivatorSlideLeft", "2" }, { "kActivatorSlideUp", "2" },
                { "kActivatorSlideDown", "2" }, { "kActivatorLongHold", "3" }, { "kRightView", kContacts } } },
        { "5.1: no icons, a playlists panel, a gesture past the shortened list, code 4 unbound", "iphone4s-5.1.1",
            { { "kLockBarDisabled", "no" }, { "kLeftView", kPlaylists }, { "kWidgets", R"({"enabled": ["dnd", "torch", "wifi"]})" },
                { "kActivatorSlideUp", "2" }, { "kActivatorSlideDown", "4" }, { "kActivatorTap", "3" }, { "kActivatorDoubleTap", "no" } } },
        { "a hidden header keeps its gestures from anyone; a chosen plug-in that is not there", "iphone5-6.1",
            { { "kWidgets", R"({"enabled": ["respring", "note"]})" }, { "kActivatorTap", "2" }, { "kDateHeaderDisabled", "yes" },
                { "kLeftView", "com.example.not-installed" } } },
        { "refused actions are listed and reached only as refused", "iphone5-6.1",
            { { "kAllowWhenLocked", R"({"camera": "refuse", "leftPanel": "refuse", "flashlight": "ask"})" }, { "kLeftView", kContacts } } },
        { "the system off: nothing", "iphone5-6.1", { { "enabled", "no" }, { "kRightView", kContacts } } },
    };
    // One temporary folder holds every case's phone, its settings copy and the fuzz output.
    testing::TempDeviceRoot folder;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own root, so no case sees another's settings.
        const std::string root = folder.folder() + "/phone-" + std::to_string(index);
        ASSERT_EQ(ombrel({ "init", "--root", root, "--profile", c.profile }).status, 0);
        for (const auto& [key, value] : c.settings)
            ASSERT_EQ(ombrel({ "settings", "--root", root, "set", key, value }).status, 0) << key;
        // The audit is taken before the copy, so both come from the same settings.
        const Listed listed = listedActions(root);
        const std::string settings = folder.folder() + "/settings-" + std::to_string(index) + ".plist";
        // std::filesystem::copy_file fails when the target exists. The index in the name keeps
        // each case's copy distinct.
        std::filesystem::copy_file(root + kSettingsFile, settings);
        // Each case has its own fixed seed, from 31 for the first to 36 for the sixth. It runs 36
        // sequences of at most 100 events over 2 jobs.
        testing::Result campaign = ombrel({ "fuzz", "--settings", settings, "--profile", c.profile, "--seed", std::to_string(31 + index),
            "--sequences", "36", "--max-events", "100", "--jobs", "2", "--out", folder.folder() });
        ASSERT_EQ(campaign.status, 0) << campaign.err;
        std::set<std::string> reached = summaryActions(campaign.err, "reached");
        const std::set<std::string> refused = summaryActions(campaign.err, "refused");
        // Refusals are compared exactly. An action the audit lists as refused must be met and
        // refused, and nothing else may be refused.
        EXPECT_EQ(refused, listed.refused) << campaign.err;
        // An action reached only as refused still counts as listed. The union of reached and
        // refused must equal everything the audit lists. So an action the audit lists but the 36
        // sequences never reach fails the case, and for "the system off" both sides are empty.
        reached.insert(refused.begin(), refused.end());
        EXPECT_EQ(reached, listed.all) << campaign.err;
        ++index;
    }
}

TEST(AuditCommand, SaysWhatEachActionDoesAndWhatTurnsItOff)
{
    // A passcode is set here, which is what makes "asks for the passcode" appear in the expected
    // text.
    testing::TempDeviceRoot folder;
    const std::string root = folder.folder() + "/phone";
    ASSERT_EQ(ombrel({ "init", "--root", root, "--passcode", "1234" }).status, 0);
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>> { { "kRightView", kContacts },
             { "kWidgets", R"({"enabled": ["torch", "wifi"]})" }, { "kActivatorSlideLeft", "2" }, { "kAllowWhenLocked", R"({"call": "ask"})" } })
        ASSERT_EQ(ombrel({ "settings", "--root", root, "set", key, value }).status, 0);
    // Plain text form, without --json.
    testing::Result audit = ombrel({ "audit", "--root", root });
    ASSERT_EQ(audit.status, 0) << audit.err;
    // Each phrase need only appear somewhere in the output. Neither order nor line boundaries are
    // checked here, unlike in the next test.
    for (const char* expected : { "Wi-Fi [wifi, allow]", "reached by a swipe left on the date header", "kActivatorSlideLeft = 0 (None)",
             "Right Panel: Contacts [rightPanel, allow]", "shows 38 contact names and 4 favourites", "Calls [call, ask]",
             "Applications [apps, allow]", "asks for the passcode, then opens the application let go on", "Notifications",
             "off with: kHideBulletin" })
        EXPECT_NE(audit.out.find(expected), std::string::npos) << expected;
}

// Each application of the row and the folder by name and identifier, in the order the lock screen
// shows them, each saying that it asks for the passcode (or would, on a phone without one).
TEST(AuditCommand, NamesEveryApplicationOfTheRowAndTheFolder)
{
    // The two endings an application's line can have, depending on whether the phone has a
    // passcode.
    const std::string asks = "asks for the passcode, then opens it";
    const std::string opens = "opens it and unlocks the phone at once; with a passcode set it would ask for it first";
    // `init` holds extra options for `ombrel init`. `absent` is text that must not appear anywhere
    // in the audit. Its default, "one of", is used by the cases that name nothing specific.
    struct Case {
        const char* what;
        std::vector<std::string> init;
        std::vector<std::pair<const char*, std::string>> settings;
        std::vector<std::string> lines; // in this order, each on a line of its own
        std::string absent = "one of";
    } cases[] = {
        { "the fresh phone with a passcode", { "--passcode", "1234" }, {},
            { "Applications [apps, allow]", "  asks for the passcode, then opens the application let go on",
                "    App Store (com.apple.AppStore), in the row: " + asks, "    Messages (com.apple.MobileSMS), in the row: " + asks,
                "    Mail (com.apple.mobilemail), in the row: " + asks, "    Settings (com.apple.Preferences), in the folder: " + asks,
                "    Music (com.apple.mobileipod), in the folder: " + asks, "    Calculator (com.apple.calculator), in the folder: " + asks } },
        { "the fresh phone without a passcode", {}, {},
            { "Applications [apps, allow]", "  opens the application let go on and unlocks the phone (no passcode is set)",
                "    App Store (com.apple.AppStore), in the row: " + opens, "    Messages (com.apple.MobileSMS), in the row: " + opens,
                "    Mail (com.apple.mobilemail), in the row: " + opens, "    Settings (com.apple.Preferences), in the folder: " + opens,
                "    Music (com.apple.mobileipod), in the folder: " + opens, "    Calculator (com.apple.calculator), in the folder: " + opens } },
        { "gaps close; an application that is not installed", { "--passcode", "1234" },
            { { "kApp1", "" }, { "kApp3", "com.apple.mobilesafari" }, { "kApp4", "com.example.not-installed" },
                { "kPopupApp0", "com.apple.weather" } },
            { "    App Store (com.apple.AppStore), in the row: " + asks, "    Mail (com.apple.mobilemail), in the row: " + asks,
                "    Safari (com.apple.mobilesafari), in the row: " + asks,
                "    an application that is not installed (com.example.not-installed), in the row: " + asks,
                "    Weather (com.apple.weather), in the folder: " + asks },
            "Messages" },
        { "a full row gives its fifth place to the folder", { "--passcode", "1234" },
            { { "kApp3", "com.apple.mobilesafari" }, { "kApp4", "com.apple.weather" } },
            { "    Safari (com.apple.mobilesafari), in the row: " + asks, "    Settings (com.apple.Preferences), in the folder: " + asks },
            "Weather" },
        { "the folder off", { "--passcode", "1234" }, { { "folderEnabled", "no" } },
            { "    Mail (com.apple.mobilemail), in the row: " + asks,
                "  off with: kApp0 to kApp4 = None and the folder off, or kAllowWhenLocked apps = refuse" },
            "in the folder" },
    };
    testing::TempDeviceRoot folder;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index is bumped in place, so case 0's phone is "phone-0", which the JSON check at
        // the end reuses.
        const std::string root = folder.folder() + "/phone-" + std::to_string(index++);
        std::vector<std::string> init { "init", "--root", root };
        // The case's options go after the root.
        init.insert(init.end(), c.init.begin(), c.init.end());
        ASSERT_EQ(ombrel(init).status, 0);
        for (const auto& [key, value] : c.settings)
            ASSERT_EQ(ombrel({ "settings", "--root", root, "set", key, value }).status, 0) << key;
        testing::Result audit = ombrel({ "audit", "--root", root });
        ASSERT_EQ(audit.status, 0) << audit.err;
        // The search start only moves forward, which makes the lines match in the listed order.
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            // Wrapping in newlines makes a line match only as a whole line, with its leading
            // indentation.
            const std::size_t found = audit.out.find("\n" + line + "\n", at);
            EXPECT_NE(found, std::string::npos) << line << "\nin\n" << audit.out;
            // Setting `at` to found + 1 puts it at the start of the matched line. The newline
            // ending that line can therefore still begin the next match, so two lines that follow
            // each other directly both match. A line that is missing leaves `at` where it was, so
            // the lines after it are still searched from the last match.
            if (found != std::string::npos)
                at = found + 1;
        }
        // Searched over the whole output, not from `at`.
        EXPECT_EQ(audit.out.find(c.absent), std::string::npos) << audit.out;
    }
    // The same in the JSON form, one target per application.
    const std::string root = folder.folder() + "/phone-0";
    // phone-0 is the first case, with a passcode and the default row and folder.
    const nlohmann::json list = nlohmann::json::parse(ombrel({ "audit", "--root", root, "--json" }).out);
    for (const nlohmann::json& entry : list["entries"])
        if (entry["action"] == "apps") {
            // That case's three row applications and three folder applications, one target each.
            ASSERT_EQ(entry["targets"].size(), 6u);
            // Index 3 is the fourth target, the folder's first application. This matches the order
            // of the text lines above.
            EXPECT_EQ(entry["targets"][3], (nlohmann::json { { "name", "Settings" }, { "identifier", "com.apple.Preferences" },
                                               { "place", "the folder" }, { "effect", asks } }));
        }
}

TEST(AuditCommand, RefusesWhatIsNoPhone)
{
    testing::TempDeviceRoot folder;
    // A folder that exists and is not empty, but is not a device root.
    std::filesystem::create_directories(folder.folder() + "/not-a-phone/x");
    EXPECT_EQ(ombrel({ "audit", "--root", folder.folder() + "/not-a-phone" }).status, 2);
    // A settings file that does not exist is refused with status 2, like a root that is not a
    // phone.
    EXPECT_EQ(ombrel({ "fuzz", "--settings", folder.folder() + "/missing.plist", "--sequences", "1" }).status, 2);
}

} // namespace
} // namespace ombrel
