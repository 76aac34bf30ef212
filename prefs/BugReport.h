#pragma once
// The bug report the settings pane's root page mails: to the maker's support address, with the
// device's model code and system version in the subject and body, and the diagnostic log attached
// as it is on disk ("text/plain", file name "log"). A log that cannot be read is left out; an empty
// one is attached empty. A log past the cap is attached from its end (the newest entries), and the
// body says so, so a huge log never has to be held whole.

#include "platform/runtime/Object.h"
#include <cstddef>
#include <optional>
#include <string>

namespace ombrel::prefs {

inline constexpr const char* kSupportAddress = "support@ombrel.example";
// 4 MB: within what mail servers of the era took whole, and far more than a log of weeks holds.
inline constexpr std::size_t kLogAttachmentCap = 4 * 1024 * 1024;

struct BugReport {
    std::string to;
    std::string subject;
    std::string body;
    std::optional<std::string> log; // the attachment's bytes; nothing: no attachment
};

// The report for a device and firmware, with the log as read (nothing when unreadable) and its
// whole size on disk (for the note on a capped log).
BugReport bugReport(const std::string& device, const std::string& firmware, std::optional<std::string> log, std::size_t logSize);

// The report of this device: `uname`'s machine, the system version, "/var/mobile/log" under the
// device root (its last kLogAttachmentCap bytes at most).
BugReport currentBugReport();

// Fills a mail compose sheet ("MFMailComposeViewController") through the runtime.
void fillMailSheet(runtime::Object* sheet, const BugReport&);

} // namespace ombrel::prefs
