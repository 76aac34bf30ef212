// One owner per descriptor, whole writes, and temporary folders where $TMPDIR says.
#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/FileManager.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace foundation;
using ombrel::testing::TemporaryFolder;

namespace {

// F_GETFD fails with EBADF only for a closed descriptor; any other failure still counts as open.
bool isOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// O_CLOEXEC keeps the descriptor out of any child process.
int openNull() { return ::open("/dev/null", O_WRONLY | O_CLOEXEC); }

TEST(FoundationFileDescriptor, ClosesWhenItsOwnerGoesAndNotBefore)
{
    int raw = openNull();
    ASSERT_GE(raw, 0);
    {
        FileDescriptor fd(raw);
        EXPECT_TRUE(fd.isOpen());
        FileDescriptor moved(std::move(fd));
        EXPECT_FALSE(fd.isOpen());
        EXPECT_EQ(moved.get(), raw);
        EXPECT_TRUE(isOpenDescriptor(raw)) << "a move hands the descriptor on, open";
    }
    // Closed exactly once, when moved, the only remaining owner, leaves scope.
    EXPECT_FALSE(isOpenDescriptor(raw));
}

TEST(FoundationFileDescriptor, AssignmentClosesWhatItHeld)
{
    int first = openNull(), second = openNull();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    FileDescriptor fd(first);
    // Move assignment closes the first descriptor before it takes on the second.
    fd = FileDescriptor(second);
    EXPECT_FALSE(isOpenDescriptor(first));
    EXPECT_EQ(fd.get(), second);
}

TEST(FoundationFileDescriptor, ReleaseGivesItUpAndCloseReportsOnce)
{
    int raw = openNull();
    ASSERT_GE(raw, 0);
    {
        FileDescriptor fd(raw);
        EXPECT_EQ(fd.release(), raw);
        EXPECT_FALSE(fd.isOpen());
    }
    EXPECT_TRUE(isOpenDescriptor(raw)) << "released, so not closed";
    FileDescriptor fd(raw);
    EXPECT_TRUE(fd.close());
    EXPECT_FALSE(isOpenDescriptor(raw));
    // A second close returns true because nothing is left to close, and get() then gives -1.
    EXPECT_TRUE(fd.close()) << "nothing left to close";
    EXPECT_EQ(fd.get(), -1);
}

// A megabyte is more than a pipe holds: every byte arrives, in order, while the reader drains it.
TEST(FoundationWriteAll, WritesMoreThanAPipeHolds)
{
    // ends[0] is the read end and ends[1] the write end.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor reader(ends[0]), writer(ends[1]);
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    std::string received;
    // The reader runs on another thread; without it writeAll would block forever once the pipe is
    // full.
    std::thread drain([&] { received = ombrel::testing::readAll(reader.get()); });
    bool written = writeAll(writer.get(), bytes);
    // Closing the write end gives the reader end of file, so readAll can return; this must happen
    // before join.
    writer.close();
    drain.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received, bytes);
}

TEST(FoundationWriteAll, FailsOnADescriptorThatCannotBeWritten)
{
    TemporaryFolder folder;
    std::string path = folder / "file";
    ombrel::testing::writeBytes(path, "kept");
    FileDescriptor readOnly(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(readOnly.isOpen());
    // Both an invalid descriptor and a read-only one must make writeAll fail.
    for (int fd : { -1, readOnly.get() }) {
        SCOPED_TRACE(fd);
        EXPECT_FALSE(writeAll(fd, "x"));
    }
    EXPECT_TRUE(writeAll(readOnly.get(), "")) << "nothing to write is done at once";
    // The failed writes left the file's contents untouched.
    EXPECT_EQ(ombrel::testing::fileBytes(path), "kept");
}

// Sets TMPDIR for the life of the object and puts the old value back.
class TmpDir {
public:
    // m_old stays empty when TMPDIR was unset, so the destructor can tell "unset" apart from "set
    // to an empty string".
    explicit TmpDir(const std::string& value)
    {
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TmpDir()
    {
        if (m_old)
            ::setenv("TMPDIR", m_old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> m_old;
};

TEST(FoundationTemporaryFolder, IsNewEmptyAndUnderTmpdir)
{
    TemporaryFolder base;
    // base is declared before tmp, so TMPDIR is restored before the base folder is removed.
    TmpDir tmp(base.path());
    auto first = makeTemporaryFolder("ombrel-probe");
    auto second = makeTemporaryFolder("ombrel-probe");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const std::string& made : { *first, *second }) {
        EXPECT_EQ(std::filesystem::path(made).parent_path(), base.path());
        // rfind with a start position of 0 only matches at the beginning, which makes this a
        // prefix check.
        EXPECT_EQ(std::filesystem::path(made).filename().string().rfind("ombrel-probe-", 0), 0u) << made;
        EXPECT_EQ(contentsOfDirectory(made), std::vector<std::string> {});
    }
}

TEST(FoundationTemporaryFolder, NothingWhereItCannotBeMade)
{
    TemporaryFolder base;
    // The parent does not exist, and makeTemporaryFolder does not create it.
    TmpDir tmp(base / "missing");
    EXPECT_EQ(makeTemporaryFolder("ombrel-probe"), std::nullopt);
}

} // namespace
