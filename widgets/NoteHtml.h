#pragma once
// A quick note's text as the Notes store keeps it: simple HTML, and the title and summary (the
// first line).
//
//   text  'Buy milk' LF LF '  a<b & c'
//   html  'Buy milk<div><br></div><div> &nbsp;a&lt;b &amp; c</div>'      title 'Buy milk'
//
// Lines are split at line feeds only (a carriage return is an ordinary character). Each line: "&",
// "<", ">" escaped in that order; a run of spaces alternates a plain space and "&nbsp;", starting
// plain, so the Notes application keeps the run's width; an empty line is "<br>". The first line
// stands alone, every later one inside "<div>" ... "</div>".
//
// Text that is not valid UTF-8 (no keyboard types it, but a text can be set from anywhere) is
// repaired first: each bad byte becomes U+FFFD, so the store never holds bytes its readers cannot
// show, and the title, summary and HTML agree.

#include <string>
#include <string_view>

namespace ombrel::widgets {

struct NoteContent {
    std::string title; // the first line, as typed (repaired); also the summary
    std::string html;
};

NoteContent noteContent(std::string_view text);

} // namespace ombrel::widgets
