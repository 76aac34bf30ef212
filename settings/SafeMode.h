#pragma once
// Safe mode: when the diagnostic log's last three crash entries were written within ten minutes of
// each other, the library installs nothing at its next load and the phone keeps its stock lock
// screen. It ends when the settings file changes after the last crash: any change a person makes,
// or the settings pane's "Leave Safe Mode" row, which stores `kSafeModeLeft`.
//
// How "within ten minutes" is judged: a crash entry's time stamp has no year, so each stamp is read
// as the first moment not before the one written above it (12-31 23:58 then 01-01 00:03 are five
// minutes apart), and the three must span at most ten minutes. Entries a whole year apart cannot be
// told from entries minutes apart; a year between crash loops is taken to be rare enough. Whether
// the settings file changed "after the last crash" is judged by the two files' own modification
// times (the log is written last by the crash, and nothing else writes it in practice), never by the
// stamps: the stamps follow the phone's clock, the files the file system's.
//
// Once the settings file has changed after a crash loop, the next load appends kSafeModeLeftEntry
// to the log and installs everything; crash entries above that line no longer count, so safe mode
// comes back only after three new crashes. Nothing else is ever written: the log is only read, and
// only its last kSafeModeLogTail bytes, so a huge log costs one bounded read and a log that is not
// UTF-8 is read like any other (the stamps are ASCII).

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace ombrel {

inline constexpr std::size_t kSafeModeCrashes = 3;
inline constexpr int kSafeModeWindowSeconds = 10 * 60;
// Three crash entries with 128-line call stacks take about 40 KB.
inline constexpr std::size_t kSafeModeLogTail = 256 * 1024;
// Stored (the time of leaving, seconds since 1970) by the pane's row that leaves safe mode; the
// write itself is what ends it. Not in the default table.
inline constexpr const char* kSafeModeLeftKey = "kSafeModeLeft";

// The log entry that closes a crash loop (as dLog writes it: a line break, then the text).
inline constexpr const char* kSafeModeLeftEntry = "\nSafe mode left: the settings changed after the last crash.";

// A crash entry's time stamp, "MM-dd | HH:mm:ss".
struct CrashStamp {
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const CrashStamp&) const = default;
};

// "MM-dd | HH:mm:ss" exactly, a date some year has (02-29 included) and a time of day; else nothing.
std::optional<CrashStamp> parseCrashStamp(std::string_view);

// The stamps of the crash entries in a piece of the log, in order, after its last
// kSafeModeLeftEntry. Only whole entry heads count ("\n", the stamp, "\t-\t", the separator,
// "Exception Caught"), so a tail cut inside an entry, a stamp inside a message or bytes that are not
// UTF-8 never make one up.
std::vector<CrashStamp> crashStamps(std::string_view logText);

// Seconds from `earlier` to the first moment with the stamp `later` that is not before it (less
// than a year). A year may or may not have 29 February: the shorter reading is taken.
int secondsBetween(const CrashStamp& earlier, const CrashStamp& later);

// The last kSafeModeCrashes stamps span at most kSafeModeWindowSeconds.
bool isCrashLoop(const std::vector<CrashStamp>&);

enum class SafeMode {
    Off,  // no crash loop in the log
    On,   // a crash loop, and the settings file not written since the log
    Left, // a crash loop, and the settings file written since (or removed: reset by a person)
};
// The decision for this device root, read from the log's tail and the two files' times; Off
// without a device root or a log.
SafeMode safeModeNow();
bool safeModeActive();

// Appends kSafeModeLeftEntry to the log (as every writer does: see DiagnosticLog.h).
void closeCrashLoop();

} // namespace ombrel
