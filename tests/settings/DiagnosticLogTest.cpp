/*
 * Tests dLog, which appends each formatted entry, led by a newline, to the diagnostic log under a
 * fresh temporary device root. %@ writes a value's description, or "(null)" for a null value. A
 * log holding bytes that are not valid UTF-8 is kept aside as a damaged copy and the log starts
 * over. A valid log is appended to as it is, and failed writes are silent.
 */
#include "settings/DiagnosticLog.h"
#include "settings/KeptCopies.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/Value.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ombrel {
namespace {

using foundation::Value;
using testing::fileBytes;

class DiagnosticLogTest : public ::testing::Test {
protected:
    std::string logPath() const { return m_root.path(kDiagnosticLogPath); }

    testing::TempDeviceRoot m_root;
};

TEST_F(DiagnosticLogTest, FirstEntryMakesTheFile)
{
    dLog("x=%d", 5);
    // The first entry's leading newline becomes the file's first byte.
    EXPECT_EQ(fileBytes(logPath()), "\nx=5");
}

TEST_F(DiagnosticLogTest, EntriesAreAppendedWithObjectsDescribed)
{
    Value name = Value::string("Ombrel");
    dLog("x=%d", 5);
    dLog("%@ %s %.1f %@", &name, "text", 2.5, static_cast<const Value*>(nullptr));
    dLog("100%%");
    EXPECT_EQ(fileBytes(logPath()), "\nx=5\nOmbrel text 2.5 (null)\n100%");
}

TEST_F(DiagnosticLogTest, LogThatIsNotUtf8IsEmptiedFirst)
{
    // Each string breaks UTF-8 in a different place: at its end, from its start, in the middle of
    // long valid text, or by cutting a multi-byte character short.
    const std::string invalid[] = {
        "\nold entry \xFF",
        "\xC0\x80",
        std::string(100, 'a') + "\xED\xA0\x80" + std::string(100, 'b'),
        "\nold entry \xE2\x82", // cut inside a character
    };
    for (const std::string& old : invalid) {
        testing::writeBytes(logPath(), old);
        dLog("new");
        EXPECT_EQ(fileBytes(logPath()), "\nnew") << ::testing::PrintToString(old);
        // Nothing is lost: the old bytes are kept beside the log, each damage in a copy of its own.
        const std::vector<std::string> kept = damagedCopies(logPath());
        ASSERT_FALSE(kept.empty());
        // The newest damaged copy holds exactly the bytes this case wrote.
        EXPECT_EQ(fileBytes(kept.back()), old) << ::testing::PrintToString(old);
    }
    // One copy per case: no earlier copy was overwritten.
    EXPECT_EQ(damagedCopies(logPath()).size(), std::size(invalid));
}

TEST_F(DiagnosticLogTest, ValidTextIsKept)
{
    // Valid multi-byte characters and long ASCII text: the log is appended to byte for byte.
    const std::string old = "\nold entry \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 " + std::string(1000, 'x');
    testing::writeBytes(logPath(), old);
    dLog("new");
    EXPECT_EQ(fileBytes(logPath()), old + "\nnew");
}

TEST_F(DiagnosticLogTest, FailuresAreSilent)
{
    // Without its directory the log cannot be written; dLog neither throws nor recreates the
    // directory.
    std::filesystem::remove_all(m_root.path("/var/mobile"));
    dLog("lost");
    EXPECT_FALSE(std::filesystem::exists(logPath()));

    foundation::setDeviceRoot("");
    // With no device root, passing means only that dLog returns without crashing.
    dLog("lost");
}

} // namespace
} // namespace ombrel
