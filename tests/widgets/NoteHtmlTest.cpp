// A quick note's text to the Notes store's HTML, title and summary: the examples the note was
// designed with, runs of spaces, escaping order, empty lines, text beyond ASCII and bytes that are
// not UTF-8.
#include "widgets/NoteHtml.h"
#include <gtest/gtest.h>
#include <string>

using ombrel::widgets::noteContent;

namespace {

struct Case {
    const char* name;
    std::string text, html, title;
};

const Case kCases[] = {
    { "shopping list", "Buy milk\n\n  a<b & c", "Buy milk<div><br></div><div> &nbsp;a&lt;b &amp; c</div>", "Buy milk" },
    { "three spaces", "a   b", "a &nbsp; b", "a   b" },
    { "four spaces", "a    b", "a &nbsp; &nbsp;b", "a    b" },
    { "escaped once", "x<y>&z", "x&lt;y&gt;&amp;z", "x<y>&z" },
    { "entity typed", "&lt;", "&amp;lt;", "&lt;" },
    { "trailing line feed", "Hi\n", "Hi<div><br></div>", "Hi" },
    { "empty first line", "\nHello", "<br><div>Hello</div>", "" },
    { "only line feeds", "\n\n", "<br><div><br></div><div><br></div>", "" },
    { "a space alone", " ", " ", " " },
    { "spaces after a word reset", "a  b  c", "a &nbsp;b &nbsp;c", "a  b  c" },
    { "carriage return is a character", "a\r\nb", "a\r<div>b</div>", "a\r" },
    { "letters beyond ASCII", "Café über\n日本 語", "Café über<div>日本 語</div>", "Café über" },
    { "a lone byte repaired", std::string("ok\xff") + "\nx", "ok\xEF\xBF\xBD<div>x</div>", "ok\xEF\xBF\xBD" },
    { "a cut sequence repaired", std::string("caf\xC3"), "caf\xEF\xBF\xBD", "caf\xEF\xBF\xBD" },
};

class NoteHtml : public ::testing::TestWithParam<Case> { };

TEST_P(NoteHtml, ConvertsAsTheNotesApplicationReadsIt)
{
    const Case& c = GetParam();
    auto content = noteContent(c.text);
    EXPECT_EQ(content.html, c.html);
    EXPECT_EQ(content.title, c.title);
}

INSTANTIATE_TEST_SUITE_P(Texts, NoteHtml, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// A megabyte of typing converts whole, in time proportional to its length (a slow conversion would
// time the test out, not fail an assertion on time).
TEST(NoteHtmlSize, AMegabyteNoteConvertsWhole)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "  with <tags> & spaces\n";
    ASSERT_GT(text.size(), 600000u);
    auto content = noteContent(text);
    EXPECT_EQ(content.title, "line 0  with <tags> & spaces");
    EXPECT_TRUE(content.html.starts_with("line 0 &nbsp;with &lt;tags&gt; &amp; spaces<div>line 1 &nbsp;"));
    EXPECT_TRUE(content.html.ends_with("<div>line 19999 &nbsp;with &lt;tags&gt; &amp; spaces</div><div><br></div>"));
}

} // namespace
