// The ombrel command, run as its own process the way a person runs it.

#include "platform/foundation/PropertyList.h"
#include "settings/DefaultSettings.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ombrel {
namespace {

using foundation::Value;
using testing::fileBytes;

using testing::ombrel;
using testing::Result;

// Every test starts from a freshly initialised device root with the default profile, inside its
// own temporary folder.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = m_folder.folder() + "/device";
        Result init = ombrel({"init", "--root", root});
        ASSERT_EQ(init.status, 0) << init.err;
    }
    std::string settingsPath() const { return root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist"; }
    // Returns an optional. The tests check it holds a value before reading from it.
    std::optional<Value> settingsFile() const { return foundation::readPropertyList(settingsPath()); }
    // Taken by value so the "settings --root <root>" prefix can be put in front without touching
    // the caller's vector.
    Result settings(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), {"settings", "--root", root});
        return ombrel(std::move(arguments));
    }

    testing::TempDeviceRoot m_folder;
    std::string root;
};

TEST_F(CliTest, InitMakesADeviceRoot)
{
    auto file = settingsFile();
    ASSERT_TRUE(file);
    // Init writes exactly the default settings.
    EXPECT_EQ(*file, defaultSettings());
    auto version = foundation::readPropertyList(root + "/System/Library/CoreServices/SystemVersion.plist");
    ASSERT_TRUE(version);
    EXPECT_EQ(*version->find("ProductVersion"), Value::string("6.1"));
    auto device = foundation::readPropertyList(root + "/var/ombrel/Device.plist");
    ASSERT_TRUE(device);
    EXPECT_EQ(*device->find("Model"), Value::string("iPhone5,2"));
    EXPECT_EQ(*device->find("ScreenHeight"), Value::integer(568));
    // The default init sets no passcode, so the key is absent and find returns nullptr.
    EXPECT_EQ(device->find("Passcode"), nullptr);
    auto mail = foundation::readPropertyList(root + "/Applications/MobileMail.app/Info.plist");
    ASSERT_TRUE(mail);
    EXPECT_EQ(*mail->find("CFBundleIdentifier"), Value::string("com.apple.mobilemail"));
    for (const char* folder : {"/Library/Ombrel/SideViews", "/var/mobile/Library/Notes"})
        EXPECT_TRUE(std::filesystem::is_directory(root + folder)) << folder;
    // The settings pane, where the Settings application finds it: the bundle with its row lists
    // and its entry.
    auto entry = foundation::readPropertyList(root + "/Library/PreferenceLoader/Preferences/OmbrelPrefs.plist");
    ASSERT_TRUE(entry);
    ASSERT_NE(entry->find("entry"), nullptr);
    EXPECT_EQ(*entry->find("entry")->find("detail"), Value::string("OmbrelListController"));
    for (const char* file : {"Info.plist", "OmbrelPrefs", "Ombrel.plist", "kApps.plist", "kPopupApps.plist", "kActivators.plist",
             "kTrackOptions.plist", "kHideItems.plist", "PrivacySafety.plist"})
        EXPECT_TRUE(std::filesystem::exists(root + "/Library/PreferenceBundles/OmbrelPrefs.bundle/" + file)) << file;
}

TEST_F(CliTest, InitWithProfileAndPasscodeOverAnExistingDeviceRoot)
{
    // A second init over an existing device root succeeds without --force. It replaces the profile
    // values and adds the passcode.
    Result again = ombrel({"init", "--root", root, "--profile", "iphone4s-5.1.1", "--passcode", "1234"});
    ASSERT_EQ(again.status, 0) << again.err;
    auto version = foundation::readPropertyList(root + "/System/Library/CoreServices/SystemVersion.plist");
    EXPECT_EQ(*version->find("ProductVersion"), Value::string("5.1.1"));
    auto device = foundation::readPropertyList(root + "/var/ombrel/Device.plist");
    EXPECT_EQ(*device->find("ScreenHeight"), Value::integer(480));
    EXPECT_EQ(*device->find("Passcode"), Value::string("1234"));
}

TEST_F(CliTest, InitRefuses)
{
    std::string other = m_folder.folder() + "/other";
    std::filesystem::create_directories(other);
    testing::writeBytes(other + "/notes.txt", "mine");
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    // In order, these are refused: a non-empty folder that is not a device root without --force; a
    // file given as the root even with --force; an unknown profile; and a passcode with a
    // non-digit in it. Only --force on the non-empty folder succeeds.
    const Case cases[] = {
        {{"init", "--root", other}, 2},
        {{"init", "--root", other + "/notes.txt", "--force"}, 2},
        {{"init", "--root", root, "--profile", "iphone99"}, 2},
        {{"init", "--root", root, "--passcode", "12a4"}, 2},
        {{"init", "--root", other, "--force"}, 0},
    };
    for (const Case& c : cases) {
        Result run = ombrel(c.arguments);
        // arguments[2] is the root path, so a failure names the case.
        EXPECT_EQ(run.status, c.status) << c.arguments[2] << run.err;
        if (c.status != 0) {
            // Every refusal must explain itself on stderr.
            EXPECT_FALSE(run.err.empty());
        }
    }
    // Even the forced init leaves the folder's existing file as it was.
    EXPECT_EQ(fileBytes(other + "/notes.txt"), "mine");
}

TEST_F(CliTest, SetGetDelete)
{
    // `set` holds the arguments after "set". `stored` is the value expected in the property list,
    // and `shown` is what `get` prints.
    struct Case {
        std::vector<std::string> set;
        const char* key;
        Value stored;
        const char* shown;
    };
    // Without --type, a value takes the kind of its key's default. So "NO", "Yes" and "0" become
    // booleans, and "80" on kTrackSize is stored as the real 80.0. JSON values keep the kinds JSON
    // gives them: 2 becomes an integer and 0.5 a real. Dictionaries are shown sorted by key, so
    // the input order enabled, order, scale, on is printed as enabled, on, order, scale.
    const Case cases[] = {
        {{"enabled", "NO"}, "enabled", Value::boolean(false), "false"},
        {{"kHideBulletin", "Yes"}, "kHideBulletin", Value::boolean(true), "true"},
        {{"kPulseIcons", "0"}, "kPulseIcons", Value::boolean(false), "false"},
        {{"kTrackSize", "80"}, "kTrackSize", Value::real(80.0), "80.0"},
        {{"kIconMargin", "-2.5"}, "kIconMargin", Value::real(-2.5), "-2.5"},
        {{"kApp0", "com.apple.weather"}, "kApp0", Value::string("com.apple.weather"), "\"com.apple.weather\""},
        {{"kApp3", "com.apple.camera", "--type", "string"}, "kApp3", Value::string("com.apple.camera"), "\"com.apple.camera\""},
        {{"kApp4", "com.apple.weather"}, "kApp4", Value::string("com.apple.weather"), "\"com.apple.weather\""}, // every slot is a string
        {{"kPopupApp3", "com.apple.camera"}, "kPopupApp3", Value::string("com.apple.camera"), "\"com.apple.camera\""},
        {{"kCount", "12", "--type", "int"}, "kCount", Value::integer(12), "12"},
        {{"kTrackSize", "90", "--type", "real"}, "kTrackSize", Value::real(90.0), "90.0"},
        // Lists and dictionaries as JSON, the way the pane writes them: the JSON names its kind.
        {{"kWidgets", R"({"enabled": ["torch", "note"], "order": 2, "scale": 0.5, "on": true})"}, "kWidgets",
            Value::dictionary({{"enabled", Value::array({Value::string("torch"), Value::string("note")})},
                {"on", Value::boolean(true)}, {"order", Value::integer(2)}, {"scale", Value::real(0.5)}}),
            R"({ enabled = ("torch", "note"); on = true; order = 2; scale = 0.5; })"},
        {{"kList", "[]", "--type", "array"}, "kList", Value::array(), "()"},
        // Feature keys outside the default table are known by their kinds too.
        {{"kLockBadges", "yes"}, "kLockBadges", Value::boolean(true), "true"},
        {{"kAllowWhenLocked", R"({"camera": "ask"})"}, "kAllowWhenLocked", Value::dictionary({{"camera", Value::string("ask")}}),
            R"({ camera = "ask"; })"},
        // ... but JSON names its own kind: a feature reads a malformed value leniently, so one may be written.
        {{"kAllowWhenLocked", R"(["refuse"])"}, "kAllowWhenLocked", Value::array({Value::string("refuse")}), R"(("refuse"))"},
    };
    // The cases run one after another on the same file, so later ones overwrite earlier ones.
    // kTrackSize ends at 90.0 before the deletes below.
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"set"};
        arguments.insert(arguments.end(), c.set.begin(), c.set.end());
        Result set = settings(arguments);
        ASSERT_EQ(set.status, 0) << c.key << set.err;
        // settingsFile() is dereferenced without a check, so the file must still parse after every
        // set.
        EXPECT_EQ(*settingsFile()->find(c.key), c.stored) << c.key;
        Result get = settings({"get", c.key});
        EXPECT_EQ(get.status, 0);
        EXPECT_EQ(get.out, std::string(c.shown) + "\n") << c.key;
    }

    Result removed = settings({"delete", "kCount"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(settingsFile()->find("kCount"), nullptr);
    // Getting or deleting a key that is no longer there gives status 1, not the status 2 used for
    // bad requests.
    EXPECT_EQ(settings({"get", "kCount"}).status, 1);
    EXPECT_EQ(settings({"delete", "kCount"}).status, 1);

    // A default comes back at the next read; an app slot does not.
    EXPECT_EQ(settings({"delete", "kTrackSize"}).status, 0);
    EXPECT_EQ(settings({"delete", "kApp1"}).status, 0);
    Result show = settings({"get", "kTrackSize"});
    EXPECT_EQ(show.out, "75.0\n");
    EXPECT_EQ(settings({"get", "kApp1"}).status, 1);
}

TEST_F(CliTest, BadRequestsLeaveTheFileAlone)
{
    // The file's bytes before any request. Each refusal is compared against them.
    const std::string before = *fileBytes(settingsPath());
    // All of these must be refused. They cover values that do not parse as the key's kind: "75px",
    // an overflowing "1e999", nan, inf and the empty string. They cover an unknown key without
    // --type, and an unknown type name. They cover 1.5 forced to int and a --type that differs
    // from the key's kind. On the JSON side they cover truncated JSON, a null, an integer beyond
    // the signed 64-bit range, an array given as a dict, and nesting 40 levels deep. The last two
    // are a missing value and an unknown subcommand.
    const std::vector<std::string> cases[] = {
        {"set", "enabled", "maybe"},
        {"set", "kTrackSize", "abc"},
        {"set", "kTrackSize", "75px"},
        {"set", "kTrackSize", "1e999"},
        {"set", "kTrackSize", "nan"},
        {"set", "kTrackSize", "inf"},
        {"set", "kTrackSize", ""},
        {"set", "kNewKey", "1"},
        {"set", "kNewKey", "1", "--type", "float"},
        {"set", "kNewKey", "1.5", "--type", "int"},
        {"set", "kTrackSize", "1", "--type", "bool"},
        {"set", "kTrackSize", "[75]"},
        {"set", "kWidgets", "{\"enabled\": [\"torch\""},
        {"set", "kWidgets", "{\"enabled\": null}"},
        {"set", "kWidgets", "[1, 18446744073709551615]"},
        {"set", "kWidgets", "[1]", "--type", "dict"},
        {"set", "kWidgets", std::string(40, '[') + std::string(40, ']')},
        {"set", "enabled"},
        {"frobnicate"},
    };
    for (const auto& arguments : cases) {
        Result run = settings(arguments);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(run.err.empty()) << ::testing::PrintToString(arguments);
        // A refused request must leave the file byte for byte as it was.
        EXPECT_EQ(fileBytes(settingsPath()), before) << ::testing::PrintToString(arguments);
    }
}

TEST_F(CliTest, ShowAsTextAndJson)
{
    // Adds one key to the defaults.
    ASSERT_EQ(settings({"set", "kWidgetsCount", "3", "--type", "int"}).status, 0);
    Result text = settings({"show"});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("enabled = true\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("kTrackSize = 75.0\n"), std::string::npos);
    EXPECT_NE(text.out.find("kIconAnimation = \"_zoom\"\n"), std::string::npos);
    EXPECT_NE(text.out.find("kWidgetsCount = 3\n"), std::string::npos);
    // One line per key: the default keys plus kWidgetsCount make 58, so the defaults hold 57 keys.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 58);
    EXPECT_LT(text.out.find("enabled ="), text.out.find("folderEnabled =")); // sorted by key

    Result json = settings({"show", "--json"});
    ASSERT_EQ(json.status, 0);
    auto parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed.size(), 58u);
    EXPECT_TRUE(parsed["enabled"].is_boolean());
    // The JSON keeps reals as floats and integers as integers, as they are stored.
    EXPECT_TRUE(parsed["kTrackSize"].is_number_float());
    EXPECT_TRUE(parsed["kWidgetsCount"].is_number_integer());
    EXPECT_EQ(parsed["kApp0"], "com.apple.AppStore");
}

TEST(CliWithoutDeviceRoot, IsRefused)
{
    testing::TempDeviceRoot folder;
    // The temporary folder exists but was never given `init`.
    Result run = ombrel({"settings", "--root", folder.folder(), "show"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("not a device root"), std::string::npos) << run.err;
    // A refused command must not create a settings file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(folder.path("/var/mobile/Library/Preferences/com.qx.ombrel.plist")));
}

} // namespace
} // namespace ombrel
