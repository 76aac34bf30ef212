// The bug report of a device: its texts, the log attached as it is on disk (left out when it
// cannot be read, attached empty when empty, its end past the cap with a note in the body), and
// the mail sheet it fills.
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SystemName.h"
#include "platform/services/MessageUI.h"
#include "prefs/BugReport.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using ombrel::prefs::BugReport;

// Each test gets a fresh temporary device root, a fixed machine identifier and a system version of
// 6.1, so the subject and body are predictable.
struct BugReportTest : ::testing::Test {
    ombrel::testing::TemporaryFolder root { "ombrel-bug-report" };

    void SetUp() override
    {
        // hostPath maps device paths under the root set here, so this comes before any hostPath
        // call.
        foundation::setDeviceRoot(root.path());
        foundation::setMachineIdentifier("iPhone5,2");
        foundation::Value version = foundation::Value::dictionary();
        version.set("ProductVersion", foundation::Value::string("6.1"));
        std::filesystem::create_directories(root / "System/Library/CoreServices");
        ASSERT_TRUE(foundation::writePropertyList(*foundation::hostPath("/System/Library/CoreServices/SystemVersion.plist"), version));
        // var/mobile starts empty, and each test writes its own log there or none at all.
        std::filesystem::create_directories(root / "var/mobile");
    }
    // The identifier and root are process-wide, so they are reset for the tests that run after
    // this one.
    void TearDown() override
    {
        foundation::setMachineIdentifier({});
        foundation::setDeviceRoot("");
    }
    // Binary mode writes newlines and the zero byte to disk unchanged.
    void writeLog(const std::string& bytes) { std::ofstream(root / "var/mobile/log", std::ios::binary) << bytes; }
};

// The subject puts the firmware in brackets after the identifier, and the body ends in the
// reproduce prompt with no newline.
TEST_F(BugReportTest, SubjectAndBodyNameTheDeviceAndFirmware)
{
    writeLog("\nentry");
    BugReport r = ombrel::prefs::currentBugReport();
    EXPECT_EQ(r.to, ombrel::prefs::kSupportAddress);
    EXPECT_EQ(r.subject, "Ombrel -- iPhone5,2(6.1)");
    EXPECT_EQ(r.body, "Application: Ombrel\nDevice: iPhone5,2\nFirmware: 6.1\n\nComments:\nPlease describe in detail what's wrong\n\nReproduce:\n"
                      "How can I reproduce this issue?");
}

TEST_F(BugReportTest, TheLogIsAttachedAsItIsOrLeftOut)
{
    // sizeof counts the terminating zero, hence the -1. Building from a length keeps the embedded
    // zero byte, which a plain C-string constructor would cut at.
    static const char kLog[] = "\n2013-01-15 one\n2013-01-15 two\xff\x00 bytes"; // a zero byte and one that is not UTF-8
    const std::string log(kLog, sizeof kLog - 1);
    struct Case {
        const char* what;
        std::optional<std::string> onDisk; // nothing: no file
        std::optional<std::string> attached;
    } cases[] = {
        { "a log", log, log },
        { "an empty log", std::string(), std::string() },
        { "no log", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        // The removal runs before every case so a previous case's log cannot show up in the "no
        // log" case. None of these logs passes the cap, so no body carries the truncation note.
        std::filesystem::remove(root / "var/mobile/log");
        if (c.onDisk)
            writeLog(*c.onDisk);
        BugReport r = ombrel::prefs::currentBugReport();
        EXPECT_EQ(r.log, c.attached) << c.what;
        EXPECT_EQ(r.body.find("only its last"), std::string::npos) << c.what;
    }
    // A log that is a folder cannot be read as one: no attachment.
    std::filesystem::remove(root / "var/mobile/log");
    std::filesystem::create_directories(root / "var/mobile/log");
    EXPECT_EQ(ombrel::prefs::currentBugReport().log, std::nullopt);
}

// A log of cap + 1000 bytes ending in "NEWER" shows that the last cap bytes are kept, not the
// first. The note gives both sizes, e.g. "has cap+1000 bytes; only its last cap".
TEST_F(BugReportTest, AHugeLogIsAttachedFromItsEndWithANote)
{
    const std::size_t cap = ombrel::prefs::kLogAttachmentCap;
    std::string bytes(cap + 1000, 'a');
    bytes.replace(bytes.size() - 5, 5, "NEWER");
    writeLog(bytes);
    BugReport r = ombrel::prefs::currentBugReport();
    ASSERT_TRUE(r.log);
    EXPECT_EQ(r.log->size(), cap);
    EXPECT_EQ(r.log->substr(cap - 5), "NEWER");
    EXPECT_NE(r.body.find("(The log has " + std::to_string(cap + 1000) + " bytes; only its last " + std::to_string(cap) + " are attached.)"),
        std::string::npos)
        << r.body;
}

// fillMailSheet copies the recipient, subject and body, and attaches the log as one text/plain
// part named "log".
TEST_F(BugReportTest, FillsTheMailSheet)
{
    writeLog("\nentry");
    auto sheet = services::ComposeViewController::make(services::ComposeKind::Mail);
    ASSERT_NE(sheet, nullptr);
    ombrel::prefs::fillMailSheet(sheet.get(), ombrel::prefs::currentBugReport());
    EXPECT_EQ(sheet->recipients(), std::vector<std::string> { ombrel::prefs::kSupportAddress });
    EXPECT_EQ(sheet->subject(), "Ombrel -- iPhone5,2(6.1)");
    EXPECT_EQ(sheet->body().substr(0, 20), "Application: Ombrel\n");
    ASSERT_EQ(sheet->attachments().size(), 1u);
    // The attachment keeps the log's leading newline byte for byte.
    EXPECT_EQ(sheet->attachments()[0].bytes, "\nentry");
    EXPECT_EQ(sheet->attachments()[0].mimeType, "text/plain");
    EXPECT_EQ(sheet->attachments()[0].fileName, "log");
}

} // namespace
