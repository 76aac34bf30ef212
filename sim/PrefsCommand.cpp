/*
 * Runs `ombrel prefs`. It first splits the words into page titles and, by verb, a trailing row and
 * argument. It then boots an in-process Settings application on the device root and opens the page
 * path. Then it shows the page, writes a snapshot or a bug report, or taps, slides or types on one
 * row. The application's message count is taken before each step, so only new messages are
 * reported. A new message after show, snapshot or a row action makes the status 1.
 */
#include "sim/PrefsCommand.h"
#include "host/settings/SettingsApp.h"
#include "platform/foundation/Date.h"
#include "platform/services/MailMessage.h"
#include "platform/services/MessageUI.h"
#include "sim/RootFolder.h"
#include "sim/SettingsDamage.h"
#include "sim/live/PaneJson.h"
#include "sim/RunCommand.h"
#include "platform/preferences/TableCells.h"
#include "platform/uikit/Screen.h"
#include "sim/render/Renderer.h"
#include "sim/scenario/Snapshot.h"
#include "sim/scenario/ValueText.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

namespace ombrel::sim {

namespace {

constexpr const char* kCommand = "ombrel prefs";

// What a row shows, in words: a choice's title, a switch's state, a slider's value with its range.
std::string rowText(const host::SettingsRow& row)
{
    // The row's shown text comes first. A slider with both bounds adds its range, and a checked
    // row adds a check mark, preceded by a space only when text is already there.
    std::string text = row.shown;
    if (row.kind == "slider" && row.minimum && row.maximum)
        text += " (" + preferences::sliderValueText(*row.minimum) + " to " + preferences::sliderValueText(*row.maximum) + ")";
    if (row.checked)
        text += text.empty() ? "✓" : " ✓";
    return text;
}

void printPage(const host::SettingsPage& page, std::ostream& out)
{
    std::string path;
    // Titles are joined with " › ", so {"Ombrel", "Sounds"} prints "[Ombrel › Sounds]". The root
    // page prints no bracket.
    for (const std::string& p : page.path)
        path += (path.empty() ? "" : " › ") + p;
    out << (page.title.empty() ? "(untitled)" : page.title) << (path.empty() ? "" : "   [" + path + "]") << '\n';
    for (const host::SettingsSection& s : page.sections) {
        out << '\n';
        if (!s.header.empty())
            out << "  " << s.header << '\n';
        for (const host::SettingsRow& r : s.rows) {
            std::string title = r.title.empty() ? "(" + r.kind + ")" : r.title;
            // Titles are padded to 34 columns and kinds to 9, so short entries line up. A longer
            // one gets a single space instead.
            out << "    " << title << std::string(title.size() < 34 ? 34 - title.size() : 1, ' ') << r.kind
                << std::string(r.kind.size() < 9 ? 9 - r.kind.size() : 1, ' ') << rowText(r) << '\n';
        }
        if (!s.footer.empty())
            out << "  (" << s.footer << ")\n";
    }
}

// The row of that title; for a slider, also the untitled slider under a label row of that title.
const host::SettingsRow* findRow(const host::SettingsPage& page, const std::string& title, bool slider = false)
{
    // label holds the previous row only while its title is the one wanted. An untitled slider
    // therefore matches only directly after that label row.
    const host::SettingsRow* label = nullptr;
    for (const host::SettingsSection& s : page.sections)
        for (const host::SettingsRow& r : s.rows) {
            if (r.title == title && (!slider || r.kind == "slider"))
                return &r;
            if (slider && label && r.kind == "slider" && r.title.empty())
                return &r;
            label = r.title == title ? &r : nullptr;
        }
    // If no slider matched, this falls back to a plain title match of any kind. The inner call
    // passes slider false, so it cannot recurse again.
    return slider ? findRow(page, title) : nullptr;
}

// Says what the application told the person since `from`; true when it said anything.
bool reportMessages(const host::SettingsApp& app, std::size_t from, std::ostream& err)
{
    // messages answers the whole list, and from is a count taken earlier, so only later messages
    // are printed.
    std::vector<std::string> said = app.messages();
    for (std::size_t i = from; i < said.size(); ++i)
        err << kCommand << ": " << said[i] << '\n';
    return said.size() > from;
}

int bugReport(host::SettingsApp& app, const std::string& file, std::ostream& out, std::ostream& err)
{
    host::SettingsPage root = app.page();
    const host::SettingsRow* button = nullptr;
    // If a page has several such buttons, the last one found is used.
    for (const host::SettingsSection& s : root.sections)
        for (const host::SettingsRow& r : s.rows)
            if (r.kind == "button" && r.action == "openEmail:")
                button = &r;
    if (!button) {
        err << kCommand << ": \"" << root.title << "\" has no bug report button\n";
        return 1;
    }
    if (host::Status tapped = app.tap(button->title); !tapped) {
        err << kCommand << ": " << tapped.error << '\n';
        return 1;
    }
    // The mail sheet appears only when the tap could open one. Its absence is reported as the
    // device lacking a mail account.
    std::optional<host::MailSheet> sheet = app.mailSheet();
    if (!sheet) {
        err << kCommand << ": no mail sheet came up: this device has no mail account (CanSendMail is off)\n";
        return 1;
    }
    services::OutgoingMail mail;
    mail.from = "Owner <owner@device.example>";
    mail.to = sheet->to;
    mail.subject = sheet->subject;
    mail.body = sheet->body;
    mail.date = foundation::now();
    for (const host::MailSheet::Attachment& a : sheet->attachments)
        mail.attachments.push_back({ a.bytes, a.mimeType, a.fileName });
    // trunc overwrites an existing file. Open, write and flush failures all give the same message
    // and status 1.
    std::ofstream written(file, std::ios::binary | std::ios::trunc);
    const std::string message = services::mimeMessage(mail);
    if (!written || !written.write(message.data(), std::streamsize(message.size())) || !written.flush()) {
        err << kCommand << ": could not write " << file << '\n';
        return 1;
    }
    // Only the first recipient is printed, and an empty list prints nothing after "to".
    out << "Wrote the bug report to " << file << ": to " << (sheet->to.empty() ? "" : sheet->to.front()) << ", \""
        << sheet->subject << "\", " << sheet->attachments.size() << " attachment" << (sheet->attachments.size() == 1 ? "" : "s");
    for (const host::MailSheet::Attachment& a : sheet->attachments)
        out << " (" << a.fileName << ", " << a.bytes.size() << " bytes)";
    out << '\n';
    return 0;
}

} // namespace

int runPrefs(const PrefsOptions& options, std::ostream& out, std::ostream& err)
{
    if (!useDeviceRoot(options.root, "prefs", err))
        return 2;
    // The words are page titles followed by the verb's arguments, which are popped from the end.
    // For slide with {"Ombrel", "Volume", "0.5"}, the argument is "0.5", the row is "Volume" and
    // the path is {"Ombrel"}.
    std::vector<std::string> path = options.words;
    std::string row, argument;
    double number = 0;
    const std::string& verb = options.verb;
    auto need = [&](std::size_t words, const char* what) {
        if (path.size() < words) {
            err << kCommand << " " << verb << ": give " << what << '\n';
            return false;
        }
        return true;
    };
    if (verb == "tap") {
        if (!need(1, "the page titles and the row"))
            return 2;
        row = path.back();
        path.pop_back();
    } else if (verb == "slide" || verb == "type") {
        if (!need(2, verb == "slide" ? "the page titles, the row and the value" : "the page titles, the row and the text"))
            return 2;
        argument = path.back();
        path.pop_back();
        row = path.back();
        path.pop_back();
        if (verb == "slide") {
            char* end = nullptr;
            number = std::strtod(argument.c_str(), &end);
            // strtod must consume the whole text. "0.5" passes, while "", "0.5x", "inf" and "nan"
            // are refused.
            if (argument.empty() || *end || !std::isfinite(number)) {
                err << kCommand << " slide: \"" << argument << "\" is not a number\n";
                return 2;
            }
        }
    } else if (verb == "snapshot") {
        if (!need(1, "the PNG file to write"))
            return 2;
        argument = path.back();
        path.pop_back();
    } else if (verb == "bug-report") {
        // bug-report takes exactly one word, the file, and always opens the "Ombrel" page.
        if (path.size() != 1) {
            err << kCommand << " bug-report: give the file to write\n";
            return 2;
        }
        argument = path.front();
        path = { "Ombrel" };
    }

    host::SettingsBootOptions boot;
    // An empty root means the default device root; any other folder is made absolute.
    boot.root = options.root.empty() ? defaultDeviceRoot() : absoluteFolder(options.root);
    // With stock set, no library is given to boot and no settings are loaded. Otherwise --library
    // overrides the default library path.
    if (!options.stock)
        boot.libraryPath = options.library.value_or(defaultLibraryPath());
    std::unique_ptr<host::SettingsApp> app = host::makeInProcessSettingsApp();
    if (host::Status booted = app->boot(boot); !booted) {
        err << kCommand << ": " << booted.error << '\n';
        return 1;
    }
    // What the application said while starting (a pane left out) is worth knowing, not a failure.
    reportMessages(*app, 0, err);
    // On the phone SpringBoard's library has read the settings long before a person opens them.
    if (!options.stock)
        loadSettingsSayingResets(kCommand, err);
    // The count is taken after boot and loading, so later reports skip those messages.
    std::size_t said = app->messages().size();
    if (host::Status opened = app->open(path); !opened) {
        reportMessages(*app, said, err);
        err << kCommand << ": " << opened.error << '\n';
        return 1;
    }
    if (verb == "bug-report")
        return bugReport(*app, argument, out, err);
    if (verb == "snapshot") {
        Renderer renderer(defaultArtworkFolder());
        const quartz::Rect screen = uikit::Screen::main()->bounds();
        if (auto failure = writeScreen(renderer, app->windows(), screen.size, argument)) {
            err << "ombrel snapshot: " << *failure << '\n';
            return 1;
        }
        err << "ombrel snapshot: wrote " << argument << " of \"" << app->page().title << "\"\n";
        // The snapshot is still written, but any message since opening turns the status into 1.
        return reportMessages(*app, said, err) ? 1 : 0;
    }
    host::SettingsPage page = app->page();
    if (verb == "show") {
        if (options.json)
            out << live::paneJson(page).dump(2) << '\n';
        else
            printPage(page, out);
        // The page is printed first, then the status becomes 1 if the application said anything or
        // the page carries an error.
        return reportMessages(*app, said, err) || !page.error.empty() ? 1 : 0;
    }
    said = app->messages().size();
    // The path depth before the action tells whether the action opened a deeper page.
    const std::size_t depth = app->page().path.size();
    host::Status done = verb == "tap" ? app->tap(row) : verb == "slide" ? app->slide(row, number) : app->type(row, argument);
    const bool refused = reportMessages(*app, said, err);
    if (!done) {
        err << kCommand << ": " << done.error << '\n';
        return 1;
    }
    host::SettingsPage after = app->page();
    // A longer path means the action opened a child page, so that page is printed whole.
    if (after.path.size() > depth) {
        out << "Opened \"" << after.title << "\"\n";
        printPage(after, out);
    } else if (const host::SettingsRow* shown = findRow(after, row, verb == "slide")) {
        out << "\"" << row << "\" on \"" << after.title << "\": " << (rowText(*shown).empty() ? "done" : rowText(*shown)) << '\n';
    } else {
        // If the row is no longer on the resulting page, the message names the page where the
        // action started.
        out << "\"" << row << "\" on \"" << page.title << "\": done; now on \"" << after.title << "\"\n";
    }
    // Even when the action succeeded, any message it produced makes the status 1.
    return refused ? 1 : 0;
}

} // namespace ombrel::sim
