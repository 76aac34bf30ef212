#pragma once
// The Settings application's control interface: the simulated phone's second program, beside
// SpringBoard. It shows the settings panes installed on the device (each a bundle in
// "/Library/PreferenceBundles" with an entry in "/Library/PreferenceLoader/Preferences") as pages a
// person opens, taps, slides and types into; every change a pane makes goes to its preference
// files, which SpringBoard's programs read at their next set-up.
//
// Like `Device`, plain values in and out and one application per process: it has a runtime of its
// own (the phone runs it as its own process), so it never shares a process with a SpringBoard.
// Everything a method does, it does as a finger would: rows are found by the titles shown, scrolled
// into view and touched; a slider's thumb is dragged; a field is tapped, cleared with the delete
// key and typed into, and the return key ends the editing.

#include "host/Device.h"
#include "platform/foundation/Value.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct SettingsBootOptions {
    std::string root;                       // the device root folder (host path)
    std::optional<std::string> libraryPath; // loaded as the phone's loader injects it; nothing: none
    double bootDate = kBootDate;
};

// One row as shown. `kind`: "link", "choices" (a link to a list of choices), "choice", "switch",
// "slider", "field", "button", "text" (static), "value" (title and value), or "row" for a row a
// page draws itself. `value` is the row's value as stored (null when none); `shown` what the row
// shows of it (a choice's title, a slider's label, a field's text).
struct SettingsRow {
    std::string title;
    std::string kind;
    foundation::Value value;
    std::string shown;
    bool checked = false;
    std::optional<double> minimum, maximum; // sliders
    std::string key;                         // the setting it stores under, when it says
    std::string action;                      // a button's selector
};
struct SettingsSection {
    std::string header, footer;
    std::vector<SettingsRow> rows;
};
struct SettingsPage {
    std::string title;
    std::vector<std::string> path; // the titles tapped from the Settings application's first page
    std::vector<SettingsSection> sections;
    std::string error;              // the page's rows could not be read: why
};

// The mail sheet up, as filled.
struct MailSheet {
    std::vector<std::string> to;
    std::string subject, body;
    struct Attachment {
        std::string fileName, mimeType, bytes;
    };
    std::vector<Attachment> attachments;
};

class SettingsApp {
public:
    virtual ~SettingsApp() = default;

    // Sets the device root, reads the profile, loads the library when asked, then every installed
    // pane's bundle, and shows the first page (a link per pane). Fails on a second boot, a root
    // without a profile, or a library that does not load; a pane that does not load is left out
    // and said in `messages`.
    virtual Status boot(const SettingsBootOptions&) = 0;

    // Goes back to the first page, then taps the links of these titles in turn.
    virtual Status open(const std::vector<std::string>& titles) = 0;
    virtual SettingsPage page() = 0;
    // On the page shown: taps the row of that title (a link opens its page, a choice is chosen, a
    // switch flips, a button acts); moves a slider's thumb to a value; types into a field.
    virtual Status tap(const std::string& row) = 0;
    virtual Status slide(const std::string& row, double value) = 0;
    virtual Status type(const std::string& row, const std::string& text) = 0;
    // Goes back one page; false on the first.
    virtual bool back() = 0;
    virtual void wait(double seconds) = 0;

    // The mail sheet shown over a page, if any.
    virtual std::optional<MailSheet> mailSheet() = 0;
    // What the application told the person since boot (a change refused, a page that could not
    // be read, a pane left out), in order.
    virtual std::vector<std::string> messages() const = 0;

    // The visible windows back to front (for snapshots).
    virtual std::vector<uikit::Window*> windows() const = 0;
};

std::unique_ptr<SettingsApp> makeInProcessSettingsApp();

// Where panes are installed (device paths).
inline constexpr const char* kPreferenceBundlesDirectory = "/Library/PreferenceBundles";
inline constexpr const char* kPreferenceLoaderDirectory = "/Library/PreferenceLoader/Preferences";

} // namespace host
