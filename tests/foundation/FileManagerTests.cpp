/*
 * Checks foundation's file helpers, each test in its own TemporaryFolder: atomic replacement with
 * its permissions and write listener, whole-or-nothing reads, sorted directory listings, and the
 * device-root mapping. The mapping tests set a process-wide root, so they reset it to "" on the
 * way out so that later tests see no root. hostPath must keep every device path inside the root
 * and refuse anything that could climb out of it.
 */
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace foundation;
using ombrel::testing::TemporaryFolder;

namespace {

TEST(FoundationWriteFileAtomically, ReplacesContentAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    std::string path = folder / "settings.plist";
    // The first content is longer, so a write that did not truncate would leave a tail behind
    // "second".
    ASSERT_TRUE(writeFileAtomically(path, "first version, longer than the second"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(readFile(path), "second");
    // Only the target remains, so no temporary file is left in the folder.
    EXPECT_EQ(contentsOfDirectory(folder.path()), (std::vector<std::string> { "settings.plist" }));
}

TEST(FoundationWriteFileAtomically, KeepsThePermissionsOfTheFileItReplaces)
{
    TemporaryFolder folder;
    std::string path = folder / "log";
    ASSERT_TRUE(writeFileAtomically(path, "a"));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(writeFileAtomically(path, "b"));
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The replacement keeps the 0600 mode of the file it replaces, not the 0644 that a new file
    // got.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FoundationWriteFileAtomically, FailureReturnsFalseAndKeepsTheOldFile)
{
    TemporaryFolder folder;
    // A missing parent folder is not created, and an empty path fails.
    EXPECT_FALSE(writeFileAtomically(folder / "missing/settings.plist", "x"));
    EXPECT_FALSE(writeFileAtomically("", "x"));

    // A folder standing where the file should go cannot be replaced; nothing is left behind.
    ASSERT_TRUE(createDirectories(folder / "taken"));
    ASSERT_TRUE(writeFileAtomically(folder / "taken/old", "old"));
    EXPECT_FALSE(writeFileAtomically(folder / "taken", "new"));
    EXPECT_EQ(readFile(folder / "taken/old"), "old");
    EXPECT_EQ(contentsOfDirectory(folder.path()), (std::vector<std::string> { "taken" }));
}

TEST(FoundationWriteFileAtomically, WriteListenerHearsOnlyReplacedFiles)
{
    TemporaryFolder folder;
    std::vector<std::string> heard;
    // The listener receives the path of each file that was actually replaced.
    setWriteListener([&](const std::string& path) { heard.push_back(path); });
    EXPECT_TRUE(writeFileAtomically(folder / "a.plist", "one"));
    EXPECT_FALSE(writeFileAtomically(folder / "missing/b.plist", "two"));
    ASSERT_TRUE(createDirectories(folder / "taken"));
    EXPECT_FALSE(writeFileAtomically(folder / "taken", "three"));
    // An empty function removes the listener, so c.plist goes unheard.
    setWriteListener({});
    EXPECT_TRUE(writeFileAtomically(folder / "c.plist", "four"));
    EXPECT_EQ(heard, (std::vector<std::string> { folder / "a.plist" }));
}

TEST(FoundationWriteFileAtomically, ReadOnlyFolderKeepsTheOldFile)
{
    TemporaryFolder folder;
    std::string path = folder / "settings.plist";
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
    // Permission bits do not stop root, so the test has nothing to prove there.
    if (::access(folder.path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "the folder stays writable for this user (root)";
    EXPECT_FALSE(writeFileAtomically(path, "new"));
    EXPECT_EQ(readFile(path), "old");
}

TEST(FoundationReadFile, WholeContentOrNothing)
{
    TemporaryFolder folder;
    std::string bytes("with\0nul", 8);
    ASSERT_TRUE(writeFileAtomically(folder / "f", bytes));
    EXPECT_EQ(readFile(folder / "f"), bytes);
    // The second argument is a byte limit: the 8-byte file reads at 8 and is refused at 7, never
    // cut short.
    EXPECT_EQ(readFile(folder / "f", 8), bytes);
    EXPECT_FALSE(readFile(folder / "f", 7));
    EXPECT_FALSE(readFile(folder / "absent"));
    // A directory reads as nothing.
    EXPECT_FALSE(readFile(folder.path()));
    EXPECT_TRUE(fileExists(folder / "f"));
    EXPECT_FALSE(fileExists(folder / "absent"));
}

TEST(FoundationContentsOfDirectory, SortedByNameWithoutDotEntries)
{
    TemporaryFolder folder;
    for (const char* name : { "b", "a.bundle", "B", "c", ".hidden" })
        ASSERT_TRUE(writeFileAtomically(folder / name, ""));
    ASSERT_TRUE(createDirectories(folder / "sub/deeper"));
    // Byte order: '.' comes before 'B', and 'B' before 'a', so uppercase sorts first; sub is
    // listed but not its contents.
    EXPECT_EQ(contentsOfDirectory(folder.path()),
        (std::vector<std::string> { ".hidden", "B", "a.bundle", "b", "c", "sub" }));
    EXPECT_FALSE(contentsOfDirectory(folder / "absent"));
    // A regular file cannot be listed.
    EXPECT_FALSE(contentsOfDirectory(folder / "b"));
}

struct MappingCase {
    const char* devicePath;
    const char* expected; // relative to the root; nullptr: refused
};

// Lets gtest name each case by its device path.
void PrintTo(const MappingCase& c, std::ostream* out) { *out << '"' << c.devicePath << '"'; }

class FoundationDeviceRootMapping : public testing::TestWithParam<MappingCase> {
protected:
    // The root is process-wide, so it is cleared to keep it from reaching other tests.
    void TearDown() override { setDeviceRoot(""); }
};

TEST_P(FoundationDeviceRootMapping, MapsInsideTheRootOnly)
{
    setDeviceRoot("/tmp/device/");
    // The trailing slash of the root is dropped.
    EXPECT_EQ(deviceRoot(), "/tmp/device");
    const auto& c = GetParam();
    auto mapped = hostPath(c.devicePath);
    if (!c.expected)
        EXPECT_FALSE(mapped) << *mapped;
    else
        EXPECT_EQ(mapped, std::string("/tmp/device") + c.expected);
}

// Repeated slashes and "." collapse, "/" maps to the root itself, and ".." inside a name is kept;
// any ".." component is refused, even one that would stay inside, and so are relative and empty
// paths.
INSTANTIATE_TEST_SUITE_P(Table, FoundationDeviceRootMapping, testing::Values(
    MappingCase { "/var/mobile/log", "/var/mobile/log" },
    MappingCase { "//var///mobile//log/", "/var/mobile/log" },
    MappingCase { "/var/./mobile", "/var/mobile" },
    MappingCase { "/", "" },
    MappingCase { "/a..b/..c", "/a..b/..c" },
    MappingCase { "/var/../etc/passwd", nullptr },
    MappingCase { "/..", nullptr },
    MappingCase { "/var/mobile/..", nullptr },
    MappingCase { "var/mobile/log", nullptr },
    MappingCase { "", nullptr }));

TEST(FoundationDeviceRoot, NothingMapsWithoutAUsableRoot)
{
    setDeviceRoot("");
    EXPECT_FALSE(hostPath("/var/mobile/log"));
    // A relative root and the filesystem root, however many slashes spell it, are rejected and
    // leave no root set.
    for (const char* unusable : { "relative/root", "/", "///" }) {
        setDeviceRoot(unusable);
        EXPECT_EQ(deviceRoot(), "") << unusable;
        EXPECT_FALSE(hostPath("/var/mobile/log")) << unusable;
    }
    setDeviceRoot("/tmp/device");
    // Twelve bytes with an embedded NUL: the path is refused rather than cut short at the NUL.
    EXPECT_FALSE(hostPath(std::string_view("/var/mo\0bile", 12)));
    setDeviceRoot("");
}

} // namespace
