#pragma once
// `ombrel prefs`: drives the Settings application of a device root from the command line as a
// person taps it. Pages and rows are named by the titles shown, the path starting at the
// Settings application's first page ("Ombrel" opens the pane):
//
//   show [PAGE ...]            the page with its rows, their kinds and values (--json: one object)
//   tap PAGE ... ROW           follows a link, flips a switch, chooses a list item, presses a button
//   slide PAGE ... ROW VALUE   moves a slider's thumb to the value
//   type PAGE ... ROW TEXT     fills a text field (and ends the editing with the return key)
//   bug-report FILE            composes the pane's bug report and writes the mail as a MIME message
//   snapshot PAGE ... FILE     a PNG of the page as a person sees it (`ombrel snapshot --prefs`)
//
// Whatever the Settings application tells the person (a change refused, a page that could not be
// read) goes to stderr.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::sim {

struct PrefsOptions {
    std::string root;                   // empty: the default device root
    std::optional<std::string> library; // --library PATH (default: the built library)
    bool stock = false;                 // --stock: the Settings application without the library
    bool json = false;                  // show --json
    std::string verb;                   // show, tap, slide, type, bug-report, snapshot
    std::vector<std::string> words;     // the page path, then the row (and the value or text)
};

// 0 done; 1 when the Settings application refused or could not (a row that is not there, a value
// refused, no mail account, a file not written); 2 a bad request (not a device root, missing words,
// a value that is not a number).
int runPrefs(const PrefsOptions&, std::ostream& out, std::ostream& err);

} // namespace ombrel::sim
