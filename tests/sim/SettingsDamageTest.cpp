// A damaged settings file through the commands a person runs: each command that read it says once
// on stderr what was wrong and where the damaged bytes are kept, every damage keeps a copy of its
// own, the lock screen's own reset is in the trace, and the settings pane shows a banner until it
// is dismissed.
#include "settings/KeptCopies.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace ombrel {
namespace {

using testing::ombrel;
using testing::Result;

constexpr const char* kMessage = "the settings file /var/mobile/Library/Preferences/com.qx.ombrel.plist could not be read (";
constexpr const char* kKeptAs = "it was replaced by the defaults and the damaged file kept as "
                                "/var/mobile/Library/Preferences/com.qx.ombrel.plist.bad-";

struct Damage {
    const char* name;
    const char* line;    // the scenario line that does it while the lock screen is up
    const char* problem; // what the message says was wrong
};
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

class SettingsDamage : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override
    {
        root = m_folder.folder() + "/device";
        ASSERT_EQ(ombrel({ "init", "--root", root }).status, 0);
    }
    std::string settingsPath() const { return root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist"; }

    // The damage, written the way another program would: truncated to its first half, bytes that
    // are no property list (a NUL among them), or nothing.
    std::string damage()
    {
        std::string bytes;
        if (std::string(GetParam().name) == "truncated") {
            bytes = testing::fileBytes(settingsPath()).value_or("");
            bytes.resize(bytes.size() / 2);
        } else if (std::string(GetParam().name) == "randomBytes") {
            bytes = std::string("\x9c\x01\xfe\x42\x00\x7f\xd3\x88\x10\xaa", 10);
        }
        testing::writeBytes(settingsPath(), bytes);
        return bytes;
    }
    std::vector<std::string> keptBytes() const
    {
        std::vector<std::string> bytes;
        for (const std::string& kept : damagedCopies(settingsPath()))
            bytes.push_back(testing::fileBytes(kept).value_or("(unreadable)"));
        return bytes;
    }
    static std::size_t count(const std::string& text, const std::string& part)
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    void expectSaidOnce(const Result& result, const char* command)
    {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(count(result.err, std::string(command) + ": " + kMessage + GetParam().problem + "); " + kKeptAs), 1u)
            << result.err;
    }

    testing::TempDeviceRoot m_folder;
    std::string root;
};

TEST_P(SettingsDamage, EachCommandSaysItOnceAndEveryDamageIsKept)
{
    const std::string first = damage();
    Result shown = ombrel({ "settings", "--root", root, "show" });
    expectSaidOnce(shown, "ombrel settings");
    EXPECT_NE(shown.out.find("kApp0 = \"com.apple.AppStore\""), std::string::npos) << "the defaults, app slots and all";
    EXPECT_EQ(keptBytes(), std::vector<std::string>({ first }));
    // Said when it happens only: the next command finds the defaults.
    Result again = ombrel({ "settings", "--root", root, "get", "enabled" });
    EXPECT_EQ(again.err, "");

    // Damaged again before a run; then once more while the lock screen is up, which the lock
    // screen's own loader finds and the trace tells.
    const std::string second = damage();
    Result run = ombrel({ "run", "--root", root, "--seed", "5", "-" },
        std::string(GetParam().line) + "\ndown 160 H-78\nup 160 H-78\nwait 1\nexpect event settingsReset\n");
    expectSaidOnce(run, "ombrel run");
    EXPECT_NE(run.out.find(std::string("\"problem\":\"") + GetParam().problem + "\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"kept\":\"/var/mobile/Library/Preferences/com.qx.ombrel.plist.bad-"), std::string::npos) << run.out;
    const std::vector<std::string> kept = keptBytes();
    ASSERT_EQ(kept.size(), 3u) << "two damages in a row keep two copies, the run's a third";
    EXPECT_EQ(kept[0], first);
    EXPECT_EQ(kept[1], second);

    // The settings pane shows what happened until the person dismisses it.
    Result pane = ombrel({ "prefs", "--root", root, "show", "Ombrel" });
    EXPECT_EQ(pane.status, 0) << pane.err;
    EXPECT_NE(pane.out.find("Settings Reset"), std::string::npos) << pane.out;
    EXPECT_NE(pane.out.find(std::string("could not be read (") + GetParam().problem + ")"), std::string::npos) << pane.out;
    const std::string newest = damagedCopies(settingsPath()).back();
    EXPECT_NE(pane.out.find(newest.substr(newest.rfind('/') + 1)), std::string::npos) << "names the newest copy\n" << pane.out;
    ASSERT_EQ(ombrel({ "prefs", "--root", root, "tap", "Ombrel", "Dismiss" }).status, 0);
    EXPECT_EQ(ombrel({ "prefs", "--root", root, "show", "Ombrel" }).out.find("Settings Reset"), std::string::npos);

    damage();
    expectSaidOnce(ombrel({ "audit", "--root", root }), "ombrel audit");
    EXPECT_EQ(keptBytes().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Damages, SettingsDamage,
    ::testing::Values(Damage { "truncated", "garbage-settings truncated", "it is not a property list (damaged, cut short or another kind of file)" },
        Damage { "randomBytes", "garbage-settings 9c01fe42007fd38810aa", "it is not a property list (damaged, cut short or another kind of file)" },
        Damage { "empty", "garbage-settings empty", "it is empty" }),
    [](const auto& info) { return std::string(info.param.name); });

// A file damaged again and again keeps only the newest few copies.
TEST(SettingsDamagedAgain, KeepsTheNewestFiveCopies)
{
    testing::TempDeviceRoot folder;
    const std::string root = folder.folder() + "/device";
    ASSERT_EQ(ombrel({ "init", "--root", root }).status, 0);
    const std::string settings = root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist";
    for (int i = 1; i <= 7; ++i) {
        testing::writeBytes(settings, "damage " + std::to_string(i));
        ASSERT_EQ(ombrel({ "settings", "--root", root, "show" }).status, 0);
    }
    std::vector<std::string> kept;
    for (const std::string& path : damagedCopies(settings))
        kept.push_back(testing::fileBytes(path).value_or(""));
    EXPECT_EQ(kept, std::vector<std::string>({ "damage 3", "damage 4", "damage 5", "damage 6", "damage 7" }));
}

} // namespace
} // namespace ombrel
