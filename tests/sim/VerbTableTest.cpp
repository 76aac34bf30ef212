// The scenario verbs' table, read in this process: the README cannot drift from it, every verb reads
// its own lines, and the grammar each entry states is the one its bad lines are told.

#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace ombrel::sim {
namespace {

// Wraps the text in a stream so parseScenario reads it as it would a file; every caller ends each
// line with a newline.
ParsedScenario readLines(const std::string& text)
{
    std::istringstream in(text);
    return parseScenario(in);
}

// The rows of the scenario lines' table in sim/README.md.
std::vector<std::string> readmeRows()
{
    // If the README cannot be opened, the first getline fails, the loop never runs and an empty
    // list comes back, which the test below reports as a missing table.
    std::ifstream readme(OMBREL_SIM_README);
    std::vector<std::string> rows;
    // Rows are collected only after the line starting "Scenario lines (", skipping the table's
    // header and separator lines.
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("Scenario lines (")) {
            inTable = true;
            continue;
        }
        if (!inTable || line.starts_with("| Line |") || line.starts_with("|---"))
            continue;
        // A line that is not a row ends the table only once a row has been read, so blank lines
        // between the heading and the table do not cut it off.
        if (line.starts_with("| "))
            rows.push_back(line);
        else if (!rows.empty())
            break;
    }
    return rows;
}

TEST(VerbTable, TheReadmeListsEveryVerbAsItsEntryDoes)
{
    // The expected rows follow allVerbs' order, and one verb may give several rows through
    // helpLines.
    std::vector<std::string> expected;
    for (const Verb* verb : allVerbs())
        for (const std::string& row : helpLines(*verb))
            expected.push_back(row);
    const std::vector<std::string> found = readmeRows();
    ASSERT_FALSE(found.empty()) << "no scenario lines' table in " << OMBREL_SIM_README;
    std::string table;
    for (const std::string& row : expected)
        table += row + '\n';
    // Runs to the longer of the two lists and pads the shorter with "(nothing)", so a missing or
    // extra row fails at its own index; ASSERT stops at the first difference and prints the whole
    // expected table to copy into the README.
    for (std::size_t i = 0; i < std::max(found.size(), expected.size()); ++i) {
        const std::string readme = i < found.size() ? found[i] : "(nothing)";
        const std::string entry = i < expected.size() ? expected[i] : "(nothing)";
        ASSERT_EQ(readme, entry) << "row " << i + 1 << " of the README's scenario lines differs from the verb table; "
                                 << "the table's rows, in its order:\n" << table;
    }
}

TEST(VerbTable, NamesAreUniqueAndEachUsageStartsWithItsVerb)
{
    std::set<std::string_view> names;
    for (const Verb* verb : allVerbs()) {
        // insert's second member is false when the name is already in the set, which marks a
        // duplicate entry.
        EXPECT_TRUE(names.insert(verb->name).second) << verb->name << " has two entries";
        // findVerb must return this very entry; with two entries of one name, at most one of them
        // can pass.
        EXPECT_EQ(findVerb(verb->name), verb);
        // "expected: USAGE" must name the verb of the line it answers.
        const std::string_view usage = verb->usage;
        // "drag X1 Y1 X2 Y2 [STEPS]" passes for drag because a blank follows the name; a usage
        // starting "dragger" would not.
        EXPECT_TRUE(usage == verb->name || usage.starts_with(std::string(verb->name) + ' ')) << usage;
        EXPECT_FALSE(verb->help.empty()) << verb->name;
        EXPECT_TRUE(verb->read && verb->play) << verb->name;
    }
    EXPECT_EQ(findVerb("jump"), nullptr);
}

TEST(VerbTable, EveryVerbReadsItsOwnLines)
{
    struct Case {
        const char* line;
        const char* verb;
    };
    const Case cases[] = {
        { "lock", "lock" },
        { "restart", "restart" },
        { "home", "home" },
        { "wait 0.5", "wait" },
        { "passcode 1234", "passcode" },
        { "dismiss", "dismiss" },
        { "closecamera", "closecamera" },
        { "down W/2 H-77.5", "down" },
        { "move 10 20", "move" },
        { "up 10 20", "up" },
        { "cancel", "cancel" },
        { "tap 1 2", "tap" },
        { "drag 1 2 3 4", "drag" },
        { "drag 1 2 3 4 7", "drag" },
        { "set kTrackSize 60", "set" },
        { "set kWidgets {\"enabled\": [\"torch\"]}", "set" },
        { "setraw kTrackSize real 1.5", "setraw" },
        { "garbage-settings 3c3f", "garbage-settings" },
        { "prefs slide Ombrel \"Thumb Size\" 60", "prefs" },
        { "media on", "media" },
        { "charging off", "charging" },
        { "assistant on", "assistant" },
        { "plugin remote off", "plugin" },
        { "invariants", "invariants" },
        { "check unlockable", "check" },
        { "sheet Call 555 0100", "sheet" },
        { "compose send", "compose" },
        { "type  two blanks ", "type" },
        { "button Save", "button" },
        { "scroll -40", "scroll" },
        { "bulletin com.apple.MobileSMS \"Anna Haro\" See you", "bulletin" },
        { "alert Low Battery", "alert" },
        { "dump", "dump" },
        { "dump out.json", "dump" },
        { "snapshot out.png", "snapshot" },
        { "expect event bulletinShown title=\"Anna Haro\"", "expect" },
    };
    // The loop at the end checks that each verb in allVerbs appears here, so a new verb with no
    // case in this list fails the test.
    std::set<std::string> covered;
    for (const Case& c : cases) {
        ParsedScenario parsed = readLines(std::string(c.line) + '\n');
        // gtest builds the text after << only when the assertion fails, so error is dereferenced
        // only when it holds a value.
        ASSERT_FALSE(parsed.error) << c.line << ": " << parsed.error->message;
        ASSERT_EQ(parsed.scenario.steps.size(), 1u) << c.line;
        EXPECT_EQ(parsed.scenario.steps[0].verb, findVerb(c.verb)) << c.line;
        covered.insert(c.verb);
    }
    for (const Verb* verb : allVerbs())
        EXPECT_TRUE(covered.contains(std::string(verb->name))) << "no line of " << verb->name << " is tried here";
}

// Traces of the fields each kind of line fills, on a 320 by 480 screen.
TEST(VerbTable, WhatALineHoldsIsReadIntoItsStep)
{
    ParsedScenario parsed = readLines("drag W/2 H 0 H-10 25\n"
                                 "type  a\\nb \n"
                                 "sheet Call 555 0100\n"
                                 "bulletin com.apple.MobileSMS \"Anna \\\"A\\\" Haro\"   See  you \n"
                                 "prefs tap Ombrel \"Track & Icons\"\n"
                                 "wait 2.5\n"
                                 "scroll -40\n");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    const std::vector<Step>& steps = parsed.scenario.steps;
    ASSERT_EQ(steps.size(), 7u);
    ASSERT_EQ(steps[0].points.size(), 4u);
    // "H" resolves to the height, 480, and "H-10" to 480 - 10 = 470; the fifth number, 25, becomes
    // moves rather than a point.
    EXPECT_EQ(steps[0].points[1].resolve(320, 480), 480);
    EXPECT_EQ(steps[0].points[3].resolve(320, 480), 470);
    EXPECT_EQ(steps[0].moves, 25);
    // The escaped "\n" in the line is read as a newline, and the leading and trailing blanks of
    // the text are kept.
    EXPECT_EQ(steps[1].word, " a\nb ") << "all after the blank that follows the verb";
    EXPECT_EQ(steps[2].word, "Call 555 0100");
    EXPECT_EQ(steps[3].word, "com.apple.MobileSMS");
    EXPECT_EQ(steps[3].title, "Anna \"A\" Haro");
    // The blanks around the message are dropped while the two blanks inside it stay.
    EXPECT_EQ(steps[3].message, "See  you");
    EXPECT_EQ(steps[4].word, "tap");
    // The quoted name stays one word, blank and ampersand included.
    EXPECT_EQ(steps[4].words, (std::vector<std::string> { "Ombrel", "Track & Icons" }));
    EXPECT_EQ(steps[5].number, 2.5);
    EXPECT_EQ(steps[6].number, -40);
}

// The count of words each usage states, and the words verbs check themselves, for the verbs whose
// bad lines the command's tests (RunTest, FuzzTest, PanelLinesTest) do not try.
TEST(VerbTable, BadLinesAreToldTheVerbsGrammar)
{
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        { "dump a b", "expected: dump [FILE]" },
        { "snapshot", "expected: snapshot FILE" },
        { "drag 1 2 3 4 5 6", "expected: drag X1 Y1 X2 Y2 [STEPS]" },
        { "drag 1 2 3 4 10001", "\"10001\" is not a number of steps (a whole number from 1 to 10000)" },
        { "closecamera now", "expected: closecamera" },
        { "cancel 1 2", "expected: cancel" },
        { "media", "expected: media on|off" },
        { "media loud", "\"loud\" is neither on nor off" },
        { "assistant on off", "expected: assistant on|off" },
        { "plugin remote", "expected: plugin remote on|off" },
        { "plugin weather on", "unknown plug-in \"weather\"; use remote" },
        { "plugin remote up", "\"up\" is neither on nor off" },
        { "check", "expected: check settled|relocked|unlockable" },
        { "garbage-settings", "expected: garbage-settings empty|truncated|missing|HEX" },
        { "compose", "expected: compose send|cancel" },
        { "scroll 100001", "\"100001\" is not a distance in points (at most 100000 either way)" },
        { "set kTrackSize", "expected: set KEY VALUE" },
        { "alert", "expected: alert TEXT" },
        { "expect", "expect what?" },
        { "Lock", "unknown verb \"Lock\"" },
    };
    for (const Case& c : cases) {
        // The good "wait 1" line first makes the bad line the second, so the reported line number
        // is checked as counting from 1 past an earlier step.
        ParsedScenario parsed = readLines(std::string("wait 1\n") + c.line + '\n');
        ASSERT_TRUE(parsed.error) << c.line;
        EXPECT_EQ(parsed.error->line, 2) << c.line;
        // Only the start of the message is compared with the expected text; the end is checked
        // separately for the quoted bad line.
        EXPECT_EQ(parsed.error->message.substr(0, std::string_view(c.says).size()), c.says) << c.line;
        EXPECT_TRUE(parsed.error->message.ends_with(std::string(" (in \"") + c.line + "\")")) << parsed.error->message;
        // At most the "wait 1" step may be read, since nothing after the bad line becomes a step.
        EXPECT_TRUE(parsed.scenario.steps.size() <= 1) << "reading stops at the bad line";
    }
}

} // namespace
} // namespace ombrel::sim
