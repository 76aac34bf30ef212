// What the pane does with what it cannot use: a settings file it cannot read (never written over),
// a file changed by someone else while a page is open (their change kept), a row list that does
// not parse (a message; the other pages work), text that is not a number (refused, file
// untouched), and the bug report's mail as it comes up, or not, from the button.
#include "platform/foundation/PropertyList.h"
#include "tests/prefs/PaneFixture.h"

#include <fstream>

namespace prefstest {
namespace {

using foundation::Value;

using PaneBadInput = PaneFixture;

bool saidAnything(const std::vector<std::string>& said, const std::string& part)
{
    for (const std::string& s : said)
        if (s.find(part) != std::string::npos)
            return true;
    return false;
}

TEST_F(PaneBadInput, AnUnreadableSettingsFileIsNeverWrittenOver)
{
    {
        std::ofstream(hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist"), std::ios::binary | std::ios::trunc) << "\x01\x02not a property list";
    }
    const std::string before = settingsBytes();
    open({ "Ombrel" });
    ASSERT_TRUE(app->tap("Flat Header"));
    ASSERT_TRUE(app->type("Clock Offset", "4"));
    open({ "Ombrel", "Track & Icons" });
    ASSERT_TRUE(app->slide("Icon Size", 80));
    open({ "Ombrel", "Font" });
    ASSERT_TRUE(app->tap("TrebuchetMS"));
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_GE(messages().size(), 4u);
    EXPECT_TRUE(saidAnything(messages(), "could not be read")) << messages().front();
    EXPECT_TRUE(saidAnything(messages(), "nothing was changed"));
}

TEST_F(PaneBadInput, AChangeMadeElsewhereWhileAPageIsOpenIsKept)
{
    open({ "Ombrel" });
    setSetting("kIconSize", Value::real(55)); // another program replaces the file meanwhile
    ASSERT_TRUE(app->tap("Flat Header"));
    EXPECT_EQ(setting("kDateHeaderFlat"), Value::boolean(true));
    EXPECT_EQ(setting("kIconSize"), Value::real(55));
    EXPECT_TRUE(messages().empty());
}

TEST_F(PaneBadInput, ARowListThatDoesNotParseIsSaidAndTheOtherPagesWork)
{
    {
        std::ofstream(hostPath("/Library/PreferenceBundles/OmbrelPrefs.bundle/kApps.plist"), std::ios::trunc) << "<plist><dict><key>items</key><array>";
    }
    host::SettingsPage broken = open({ "Ombrel", "Applications" });
    EXPECT_TRUE(rows(broken).empty());
    EXPECT_NE(broken.error.find("kApps.plist"), std::string::npos) << broken.error;
    EXPECT_TRUE(saidAnything(messages(), "kApps.plist"));
    host::SettingsPage folder = open({ "Ombrel", "Folder" });
    EXPECT_TRUE(folder.error.empty());
    ASSERT_NE(findRow(folder, "Show Folder"), nullptr);
    ASSERT_TRUE(app->tap("Show Folder"));
    EXPECT_EQ(setting("folderEnabled"), Value::boolean(false));
}

// Text typed into a number's field: refused with a message and the file left byte for byte.
TEST_F(PaneBadInput, TextThatIsNotANumberIsRefused)
{
    struct Case {
        std::string typed;
        std::optional<double> stored; // nothing: refused
    };
    const std::vector<Case> cases = {
        { "12abc", std::nullopt }, { "", std::nullopt }, { "1e999", std::nullopt }, { "0x10", std::nullopt },
        { "nan", std::nullopt }, { "999", std::nullopt }, { " 7 ", 7.0 }, { "-3.25", -3.25 },
    };
    open({ "Ombrel" });
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        const std::string before = settingsBytes();
        const std::size_t said = messages().size();
        ASSERT_TRUE(app->type("Clock Offset", c.typed));
        if (c.stored) {
            EXPECT_EQ(setting("kDateHeaderFontOffset"), Value::real(*c.stored));
            EXPECT_EQ(messages().size(), said);
        } else {
            EXPECT_EQ(settingsBytes(), before);
            EXPECT_GT(messages().size(), said);
        }
    }
    // The field shows what the file holds, not the refused text.
    EXPECT_EQ(findRow(app->page(), "Clock Offset")->shown, "-3.25");
}

TEST_F(PaneBadInput, TheBugReportButtonComposesTheMail)
{
    {
        std::ofstream(hostPath("/var/mobile/log"), std::ios::binary | std::ios::trunc) << "one\ntwo\n";
    }
    open({ "Ombrel" });
    ASSERT_TRUE(app->tap("Report a Bug"));
    std::optional<host::MailSheet> sheet = app->mailSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->to, std::vector<std::string>({ "support@ombrel.example" }));
    EXPECT_EQ(sheet->subject, "Ombrel -- iPhone5,2(6.1)");
    const std::string head = "Application: Ombrel\nDevice: iPhone5,2\nFirmware: 6.1\n\nComments:\n";
    EXPECT_EQ(sheet->body.substr(0, head.size()), head);
    ASSERT_EQ(sheet->attachments.size(), 1u);
    EXPECT_EQ(sheet->attachments[0].fileName, "log");
    EXPECT_EQ(sheet->attachments[0].mimeType, "text/plain");
    EXPECT_EQ(sheet->attachments[0].bytes, "one\ntwo\n");
}

TEST_F(PaneBadInput, WithoutAMailAccountTheBugReportButtonDoesNothing)
{
    const std::string profile = hostPath("/var/ombrel/Device.plist");
    std::optional<Value> device = foundation::readPropertyList(profile);
    ASSERT_TRUE(device);
    device->set("CanSendMail", Value::boolean(false));
    ASSERT_TRUE(foundation::writePropertyList(profile, *device));
    open({ "Ombrel" });
    ASSERT_TRUE(app->tap("Report a Bug"));
    EXPECT_FALSE(app->mailSheet());
}

} // namespace
} // namespace prefstest
