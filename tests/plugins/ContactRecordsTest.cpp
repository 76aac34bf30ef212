// The contacts panel's pure parts as tables: records, their order, the action sheet's buttons,
// what a button does and the cleaning of numbers.
#include "plugins/contacts/ContactRecords.h"
#include <gtest/gtest.h>

namespace {

using namespace plugins::contacts;
using Texts = std::vector<std::string>;

// A record is the name, the delimiter and the identifier joined in that order. The test pins the
// exact joined text and the delimiter's length, so any change to the delimiter fails here first.
TEST(ContactRecords, ARecordSplitsBackIntoNameAndIdentifier)
{
    std::string record = makeRecord("Ann Lee", "42");
    EXPECT_EQ(record, "Ann LeeCONTACTSPLIT||71640258||3807||QRV||71640258||CONTACTSPLIT42");
    EXPECT_EQ(kRecordDelimiter.size(), 57u);
    EXPECT_EQ(splitRecord(record), (std::pair<std::string, std::string> { "Ann Lee", "42" }));
    // Text without the delimiter does not fail: it comes back whole as the name, with an empty
    // identifier.
    EXPECT_EQ(splitRecord("no delimiter"), (std::pair<std::string, std::string> { "no delimiter", "" }));
    // An empty name still splits at the delimiter, so the identifier comes back intact.
    EXPECT_EQ(splitRecord(makeRecord("", "7")), (std::pair<std::string, std::string> { "", "7" }));
}

// sortRecords orders the whole joined record without regard to case, not the name alone, so the
// delimiter's own letters take part in the order.
TEST(ContactRecords, SortedByTheWholeRecordWithoutCase)
{
    // Trace: "Anna" against "Ann" first differs at the fourth character, 'a' against the
    // delimiter's 'C', so Anna comes first. "Anne" has 'e' there, which is after 'c', so it comes
    // last of the three.
    Texts records = { makeRecord("ann", "7"), makeRecord("Ann", "12"), makeRecord("Bob", "1"), makeRecord("Anna", "3"),
        makeRecord("anne", "5") };
    sortRecords(records);
    Texts names;
    // Each record is rebuilt as name#identifier so the expectation reads as people in order.
    for (const std::string& r : records)
        names.push_back(splitRecord(r).first + "#" + splitRecord(r).second);
    // Equal names by identifier as text (12 before 7); a name that another begins with comes after
    // it when the longer one's next letter is before the delimiter's "c": Anna before Ann, but Ann
    // before Anne.
    EXPECT_EQ(names, (Texts { "Anna#3", "Ann#12", "ann#7", "anne#5", "Bob#1" }));
}

// contactRecords keeps one record per ListedPerson number, with the later entry winning. It
// returns them in the same case-blind whole-record order, so the order the people are read in does
// not change the rows.
TEST(ContactRecords, TheListHasOneRowPerRecordNumberWhateverTheReadingOrder)
{
    struct Case {
        const char* what;
        std::vector<ListedPerson> people;
        // Each expected row is the name and the identifier joined by '#', as the loop below
        // rebuilds them.
        Texts rows; // name#identifier
    } cases[] = {
        { "a later person with the same number replaces the earlier one",
            { { 5, "Bea" }, { 12, "bea" }, { 7, "Ann" }, { 5, "Zed" } }, { "Ann#7", "bea#12", "Zed#5" } },
        { "equal names by identifier as text, read in number order", { { 7, "Ann" }, { 12, "ann" }, { 100, "ANN" } },
            { "ANN#100", "ann#12", "Ann#7" } },
        { "the same people read backwards", { { 100, "ANN" }, { 12, "ann" }, { 7, "Ann" } }, { "ANN#100", "ann#12", "Ann#7" } },
        { "nobody", {}, {} },
    };
    // Trace of the first case: number 5 is read as Bea and then as Zed, so Zed replaces Bea. The
    // three left sort as ann, bea, zed.
    for (const Case& c : cases) {
        Texts rows;
        for (const std::string& r : contactRecords(c.people))
            rows.push_back(splitRecord(r).first + "#" + splitRecord(r).second);
        // The case's description goes into the failure message so a mismatch names its case.
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

// main is the sheet's first button and others are the rest, always ending in Cancel. Empty numbers
// get no buttons, and empty addresses are skipped. When the first number is empty, the first
// address becomes main, and with nothing usable main is "No Number".
TEST(ContactRecords, TheSheetOffersEveryNumberAndAddress)
{
    struct Case {
        const char* what;
        Texts numbers, emails;
        // When this is false, each number gets a Call button and no Text button; the cases tie
        // false to firmware below 6.
        bool textMessages;
        std::string main;
        Texts others;
    } cases[] = {
        { "two numbers and an address, system 6", { "555 1234", "+1 (555) 010-7788" }, { "a@example.com" }, true,
            "Call 555 1234", { "Text 555 1234", "Call +1 (555) 010-7788", "Text +1 (555) 010-7788", "a@example.com", "Cancel" } },
        { "the same below system 6", { "555 1234", "+1 (555) 010-7788" }, { "a@example.com" }, false,
            "Call 555 1234", { "Call +1 (555) 010-7788", "a@example.com", "Cancel" } },
        { "only addresses", {}, { "a@example.com", "", "b@example.com" }, true, "a@example.com", { "b@example.com", "Cancel" } },
        { "nothing at all", {}, {}, true, "No Number", { "Cancel" } },
        { "an empty first number falls back to the first address", { "", "555" }, { "a@example.com" }, true,
            "a@example.com", { "Call 555", "Text 555", "Cancel" } },
        { "an empty first number and no address", { "" }, {}, true, "No Number", { "Cancel" } },
    };
    for (const Case& c : cases) {
        // Trace of the first case: two numbers give Call and Text each, four buttons. The first
        // becomes main, leaving three, then the address and Cancel, five in all.
        SheetButtons b = sheetButtons(c.numbers, c.emails, c.textMessages);
        EXPECT_EQ(b.main, c.main) << c.what;
        EXPECT_EQ(b.others, c.others) << c.what;
    }
}

// buttonAction reverses a sheet title. "Call " dials the stripped digits, and "Text " texts them
// only when texts are offered. Cancel and No Number do nothing, and every other title is mailed
// unchanged.
TEST(ContactRecords, AButtonDialsTextsOrMails)
{
    struct Case {
        const char* title;
        bool textMessages;
        ButtonAction action;
        // Empty for titles that do nothing.
        const char* target;
    } cases[] = {
        { "Call +1 (555) 010-7788", true, ButtonAction::Call, "+15550107788" },
        { "Call +1 (555) 010-7788", false, ButtonAction::Call, "+15550107788" },
        { "Text 555,1234#", true, ButtonAction::Text, "555,1234#" },
        { "a.b@example.com", true, ButtonAction::Mail, "a.b@example.com" },
        { "Cancel", true, ButtonAction::None, "" },
        { "No Number", true, ButtonAction::None, "" },
        { "Call *31# 0800-12", true, ButtonAction::Call, "*31#080012" },
        // Addresses are mailed whatever words they hold: only the sheet's own prefixes dial or text.
        { "Call.Centre@example.com", true, ButtonAction::Mail, "Call.Centre@example.com" },
        { "TextBook@example.org", true, ButtonAction::Mail, "TextBook@example.org" },
        { "help.Call@example.com", false, ButtonAction::Mail, "help.Call@example.com" },
        { "support+Text@example.net", true, ButtonAction::Mail, "support+Text@example.net" },
        { "Callum@example.com", true, ButtonAction::Mail, "Callum@example.com" },
        // Below 6.0 the sheet offers no texts: a title of that shape is an address.
        { "Text 555", false, ButtonAction::Mail, "Text 555" },
    };
    // Trace: "Call *31# 0800-12" keeps '*', '#' and the digits and drops the word, the spaces and
    // the hyphen, giving "*31#080012".
    for (const Case& c : cases) {
        auto [action, target] = buttonAction(c.title, c.textMessages);
        EXPECT_EQ(action, c.action) << c.title;
        EXPECT_EQ(target, c.target) << c.title;
    }
}

// Keeps digits and the dialling signs '+', ',' and '#'; letters, spaces, brackets and hyphens go.
// Text with no digits gives an empty string.
TEST(ContactRecords, StrippedStringKeepsOnlyDiallingCharacters)
{
    EXPECT_EQ(strippedString("Call +1 (555) 010-7788"), "+15550107788");
    EXPECT_EQ(strippedString("Text 555,1234#"), "555,1234#");
    EXPECT_EQ(strippedString("no digits"), "");
    // The two leading bytes are not valid UTF-8; they are dropped with the space instead of
    // failing.
    EXPECT_EQ(strippedString("\xff\xfe 12"), "12");
}

} // namespace
