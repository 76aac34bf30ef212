// `ombrel prefs` and `ombrel snapshot --prefs`, run as their own processes the way a person runs
// them: pages shown as text and JSON, taps, slides and typing that reach the settings file, clear
// errors, the bug report as a MIME message Python reads, a picture of a page.
#include "platform/foundation/PropertyList.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/Files.h"
#include "tests/support/PythonMail.h"
#include "tests/support/TempDeviceRoot.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ombrel {
namespace {

using foundation::Value;
using testing::ombrel;
using testing::Result;

// Each test makes a fresh device root with a default init and runs prefs as a separate process
// against it.
class PrefsCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = m_folder.folder() + "/device";
        Result init = ombrel({ "init", "--root", root });
        ASSERT_EQ(init.status, 0) << init.err;
    }
    // The words after "prefs --root ROOT" are the verb, the page path and the row, then any value,
    // as in {"slide", "Ombrel", "Track & Icons", "Distance From Bottom", "120"}.
    Result prefs(std::vector<std::string> words) const
    {
        words.insert(words.begin(), { "prefs", "--root", root });
        return ombrel(std::move(words));
    }
    Value setting(const std::string& key) const
    {
        auto file = foundation::readPropertyList(root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist");
        const Value* v = file ? file->find(key) : nullptr;
        // A key is read straight from the settings property list; a missing file or key gives an
        // empty Value, which no expected stored value equals.
        return v ? *v : Value();
    }

    testing::TempDeviceRoot m_folder;
    std::string root;
};

TEST_F(PrefsCli, ShowPrintsAPageWithItsRowsKindsAndValues)
{
    // The words after show are a page path, so this shows the Track & Icons page reached from
    // Ombrel.
    Result text = prefs({ "show", "Ombrel", "Track & Icons" });
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Track & Icons"), std::string::npos);
    EXPECT_NE(text.out.find("Animation"), std::string::npos);
    EXPECT_NE(text.out.find("Zoom"), std::string::npos);

    Result json = prefs({ "show", "--json", "Ombrel" });
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json page = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(page.is_discarded()) << json.out;
    EXPECT_EQ(page["title"], "Ombrel");
    EXPECT_EQ(page["path"], nlohmann::json::array({ "Ombrel" }));
    nlohmann::json enabled;
    // Every section is searched for the row titled Enabled; if none is found, enabled stays null
    // and the three checks below fail.
    for (const auto& section : page["sections"])
        for (const auto& row : section["rows"])
            if (row["title"] == "Enabled")
                enabled = row;
    EXPECT_EQ(enabled["kind"], "switch");
    EXPECT_EQ(enabled["key"], "enabled");
    EXPECT_EQ(enabled["value"], true);
}

TEST_F(PrefsCli, TapSlideAndTypeReachTheSettingsFile)
{
    struct Case {
        std::vector<std::string> words;
        const char* key;
        Value stored;
    };
    // Each case names the settings key its step must write and the typed value stored there: a
    // switch stores a bool, a choice its string value, and a slider or typed field a real.
    const std::vector<Case> cases = {
        { { "tap", "Ombrel", "Hide Header" }, "kDateHeaderDisabled", Value::boolean(true) },
        { { "tap", "Ombrel", "Track & Icons", "Theme", "Black" }, "kTrackTheme", Value::string("_black") },
        { { "slide", "Ombrel", "Track & Icons", "Distance From Bottom", "120" }, "kTrackMarginBottom", Value::real(120) },
        { { "type", "Ombrel", "Clock Offset", "8" }, "kDateHeaderFontOffset", Value::real(8) },
        { { "tap", "Ombrel", "Gestures", "Double Tap" }, "kActivatorDoubleTap", Value::boolean(false) },
    };
    // The cases share one device root and run in order, each writing on top of what the one before
    // left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Result done = prefs(c.words);
        EXPECT_EQ(done.status, 0) << done.out << done.err;
        EXPECT_EQ(setting(c.key), c.stored);
    }
}

TEST_F(PrefsCli, MistakesAreSaidClearly)
{
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* said;
    };
    // Status 2 marks a word that is not a number for a slider, or a missing FILE; status 1 marks a
    // request the pages refuse, such as an unknown row, a switch used as a link, or a value
    // outside a slider's range.
    const std::vector<Case> cases = {
        { { "tap", "Ombrel", "Colour of the Moon" }, 1, "no row \"Colour of the Moon\" on \"Ombrel\" (its rows: \"Enabled\"" },
        { { "show", "Ombrel", "Nowhere" }, 1, "no row \"Nowhere\"" },
        { { "show", "Ombrel", "Enabled" }, 1, "is a switch, not a link" },
        { { "slide", "Ombrel", "Track & Icons", "Icon Size", "big" }, 2, "\"big\" is not a number" },
        { { "slide", "Ombrel", "Track & Icons", "Icon Size", "500" }, 1, "goes from 40 to 100" },
        { { "slide", "Ombrel", "Enabled", "1" }, 1, "is not a slider" },
        { { "type", "Ombrel", "Clock Offset", "north" }, 1, "\"north\" is not a number" },
        { { "tap", "Ombrel", "Clock Offset" }, 1, "type into it" },
        { { "bug-report" }, 2, "FILE is required" },
    };
    // value_or("") makes a missing settings file compare as empty, so the final comparison also
    // holds when no file exists.
    const std::string before = testing::fileBytes(root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist").value_or("");
    for (const Case& c : cases) {
        Result r = prefs(c.words);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.said), std::string::npos);
    }
    // None of the refused requests may have written the settings file.
    EXPECT_EQ(testing::fileBytes(root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist").value_or(""), before);

    Result notARoot = ombrel({ "prefs", "--root", m_folder.folder() + "/nothing", "show" });
    EXPECT_EQ(notARoot.status, 2);
}

TEST_F(PrefsCli, TheBugReportIsAMailPythonReads)
{
    {
        // The temporary stream is closed at the end of this statement, so the log, with its 0xff
        // byte, is complete on disk before the report is made.
        std::ofstream(root + "/var/mobile/log", std::ios::binary) << "2013-01-15 crash\n\xff bytes as they are\n";
    }
    const std::string file = m_folder.folder() + "/report.eml";
    Result sent = prefs({ "bug-report", file });
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_NE(sent.out.find("report.eml"), std::string::npos);
    // The message is parsed by Python's mail package, a reader independent of the code that wrote
    // it.
    nlohmann::json mail = testing::mailReadByPython(file);
    ASSERT_FALSE(mail.is_discarded());
    EXPECT_EQ(mail["to"], nlohmann::json::array({ "support@ombrel.example" }));
    EXPECT_EQ(mail["subject"], "Ombrel -- iPhone5,2(6.1)");
    EXPECT_EQ(mail["bodyType"], "text/plain");
    // rfind from position 0 can match only at the start, so this checks that the body begins with
    // these lines.
    EXPECT_EQ(mail["body"].get<std::string>().rfind("Application: Ombrel\nDevice: iPhone5,2\nFirmware: 6.1\n\nComments:\n", 0), 0u);
    ASSERT_EQ(mail["attachments"].size(), 1u);
    EXPECT_EQ(mail["attachments"][0]["name"], "log");
    EXPECT_EQ(mail["attachments"][0]["type"], "text/plain");
    // The attachment is compared as hex, so its bytes, including the one that is not text, are
    // checked exactly.
    EXPECT_EQ(mail["attachments"][0]["hex"], "323031332d30312d31352063726173680aff2062797465732061732074686579206172650a");
    // Python's parser records no defects, so the MIME structure is well formed to it.
    EXPECT_EQ(mail["defects"], 0);
}

TEST_F(PrefsCli, WithoutAnAccountThereIsNoBugReport)
{
    auto device = foundation::readPropertyList(root + "/var/ombrel/Device.plist");
    ASSERT_TRUE(device);
    // CanSendMail set to false in Device.plist stands for a phone with no mail account.
    device->set("CanSendMail", Value::boolean(false));
    ASSERT_TRUE(foundation::writePropertyList(root + "/var/ombrel/Device.plist", *device));
    const std::string file = m_folder.folder() + "/report.eml";
    Result refused = prefs({ "bug-report", file });
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("no mail account"), std::string::npos) << refused.err;
    // A refused report leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PrefsCli, SnapshotDrawsASettingsPage)
{
    const std::string file = m_folder.folder() + "/pictures/font.png";
    Result drawn = ombrel({ "snapshot", "--root", root, "--prefs", "Ombrel", "Font", file });
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    std::optional<std::string> png = testing::fileBytes(file);
    ASSERT_TRUE(png);
    // A PNG's width and height sit at bytes 16 and 20, so the file must be longer than 24 bytes
    // for both reads to stay in range.
    ASSERT_GT(png->size(), 24u);
    // Bytes 1 to 3 of the PNG signature spell PNG.
    EXPECT_EQ(png->substr(1, 3), "PNG");
    // Four bytes are read as one big-endian unsigned number, the byte order PNG uses.
    auto be32 = [&](std::size_t at) { return (std::uint32_t(std::uint8_t((*png)[at])) << 24) | (std::uint32_t(std::uint8_t((*png)[at + 1])) << 16) | (std::uint32_t(std::uint8_t((*png)[at + 2])) << 8) | std::uint8_t((*png)[at + 3]); };
    // The page is drawn at 640 by 1136 pixels.
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 1136u);

    Result missing = ombrel({ "snapshot", "--root", root, "--prefs", "Ombrel", "Nowhere", file });
    // A page that does not exist fails with status 1.
    EXPECT_EQ(missing.status, 1);
}

} // namespace
} // namespace ombrel
