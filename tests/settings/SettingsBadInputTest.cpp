// Files the loader cannot use: each gives the defaults, without a crash or a hang, and the original
// bytes are kept beside the settings file, each damage in a copy of its own, and the reset is noted.

#include "platform/foundation/Date.h"
#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/PropertyList.h"
#include "settings/DefaultSettings.h"
#include "settings/KeptCopies.h"
#include "settings/SettingsStore.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <filesystem>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace ombrel {
namespace {

using foundation::Value;
using testing::fileBytes;

std::string validXml()
{
    return foundation::xmlPropertyList(Value::dictionary({{"enabled", Value::boolean(false)},
        {"kTrackTheme", Value::string("_red")}}));
}

std::string deeplyNested(int depth)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    text.reserve(text.size() + std::size_t(depth) * 15 + 32);
    for (int i = 0; i < depth; ++i)
        text += "<array>";
    for (int i = 0; i < depth; ++i)
        text += "</array>";
    return text + "\n</plist>\n";
}

std::string garbage(std::size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

struct BadInput {
    const char* name;
    std::string (*bytes)();
};

const BadInput kBadInputs[] = {
    {"malformed", [] { return std::string("<?xml version=\"1.0\"?><plist><dict><key>enabled</dict></plist>"); }},
    {"truncated", [] { std::string xml = validXml(); return xml.substr(0, xml.size() / 2); }},
    {"empty", [] { return std::string(); }},
    {"binaryGarbage", [] { return garbage(4096); }},
    {"binaryHeaderThenGarbage", [] { return "bplist00" + garbage(512); }},
    {"rootIsArray", [] { return foundation::xmlPropertyList(Value::array({Value::boolean(true)})); }},
    {"rootIsString", [] { return foundation::xmlPropertyList(Value::string("enabled")); }},
    {"nestedMillionDeep", [] { return deeplyNested(1'000'000); }},
    {"notAPropertyList", [] { return std::string("enabled = false\n"); }},
};

void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.name;
}

class SettingsBadInputTest : public ::testing::TestWithParam<BadInput> {
protected:
    std::string settingsPath() const { return m_root.path(kSettingsFilePath); }
    std::vector<std::string> keptBytes() const
    {
        std::vector<std::string> bytes;
        for (const std::string& kept : damagedCopies(settingsPath()))
            bytes.push_back(fileBytes(kept).value_or("(unreadable)"));
        return bytes;
    }

    testing::TempDeviceRoot m_root;
};

TEST_P(SettingsBadInputTest, GivesDefaultsAndKeepsTheOriginal)
{
    const std::string original = GetParam().bytes();
    takeSettingsResets(); // those of tests before this one in the same process
    testing::writeBytes(settingsPath(), "an older unreadable file");
    ASSERT_TRUE(keepDamagedFile(settingsPath()));
    testing::writeBytes(settingsPath(), original);

    EXPECT_EQ(loadSettings(), defaultSettings());
    EXPECT_EQ(foundation::readPropertyList(settingsPath()), defaultSettings());
    // Kept beside the older copy, not over it.
    const std::vector<std::string> both { "an older unreadable file", original };
    EXPECT_EQ(keptBytes(), both);
    const std::vector<SettingsReset> resets = takeSettingsResets();
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_FALSE(resets[0].problem.empty());
    EXPECT_EQ(resets[0].keptAt, kSettingsFilePath + damagedCopies(settingsPath()).back().substr(settingsPath().size()));

    // The defaults now stand in the file; the next call reads them and keeps the copies as they are.
    EXPECT_EQ(loadSettings(), defaultSettings());
    EXPECT_EQ(keptBytes(), both);
    EXPECT_TRUE(takeSettingsResets().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsBadInputTest, ::testing::ValuesIn(kBadInputs),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsUnreadableFile, IsLeftAloneWhenItCannotBeKept)
{
    testing::TempDeviceRoot root;
    std::string path = root.path(kSettingsFilePath);
    // Every name a kept copy could take at this moment is taken: the move fails.
    foundation::setClockSource([] { return 1700000000.0; });
    const std::string base = path + kDamagedCopyInfix + "20231114T221320Z";
    for (int serial = 1; serial <= 1000; ++serial)
        testing::writeBytes(serial == 1 ? base : base + "-" + std::to_string(serial), "taken");
    testing::writeBytes(path, "not a property list");

    EXPECT_EQ(loadSettings(), defaultSettings());
    foundation::setClockSource({});
    EXPECT_EQ(fileBytes(path), "not a property list");
    EXPECT_TRUE(takeSettingsResets().empty());
}

TEST(SettingsHugeFile, IsMovedAsideUnread)
{
    testing::TempDeviceRoot root;
    std::string path = root.path(kSettingsFilePath);
    // 200 MB that start like a valid property list, made sparse so the test stays quick.
    const off_t size = off_t(200) * 1024 * 1024;
    std::string header = validXml();
    header.resize(header.size() - std::string("</plist>\n").size());
    {
        foundation::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
        ASSERT_TRUE(fd.isOpen());
        ASSERT_TRUE(foundation::writeAll(fd.get(), header));
        ASSERT_EQ(::ftruncate(fd.get(), size), 0);
    }
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    EXPECT_EQ(loadSettings(), defaultSettings());
    EXPECT_EQ(foundation::readPropertyList(path), defaultSettings());

    // Moved, not copied: the same file, whole, under the kept copy's name.
    ASSERT_EQ(damagedCopies(path).size(), 1u);
    struct stat kept;
    ASSERT_EQ(::stat(damagedCopies(path).back().c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino);
    EXPECT_EQ(kept.st_size, size);
}

} // namespace
} // namespace ombrel
