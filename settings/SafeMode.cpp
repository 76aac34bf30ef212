#include "settings/SafeMode.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileDescriptor.h"
#include "settings/CrashReport.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel {

namespace {

constexpr std::size_t kStampLength = 16; // "MM-dd | HH:mm:ss"
constexpr int kDay = 24 * 60 * 60;

bool twoDigits(std::string_view text, std::size_t at, int& out)
{
    const char* first = text.data() + at;
    if (at + 2 > text.size() || first[0] < '0' || first[0] > '9' || first[1] < '0' || first[1] > '9')
        return false;
    std::from_chars(first, first + 2, out);
    return true;
}

int daysBeforeMonth(int month, bool leap)
{
    static constexpr int before[] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
    return before[month - 1] + (leap && month > 2 ? 1 : 0);
}

// Seconds since the start of its year, in a year with or without 29 February; nothing for 02-29
// in a year without it.
std::optional<int> secondOfYear(const CrashStamp& s, bool leap)
{
    if (!leap && s.month == 2 && s.day == 29)
        return std::nullopt;
    return (daysBeforeMonth(s.month, leap) + s.day - 1) * kDay + s.hour * 3600 + s.minute * 60 + s.second;
}

// The head that follows every crash entry's stamp: "\t-\t", then the crash message's separator and
// its first words.
const std::string& entryHead()
{
    static const std::string head = "\t-\t" + crashSeparator() + "Exception Caught";
    return head;
}

// The last `limit` bytes of a regular file; nothing when it cannot be read.
std::optional<std::string> readTail(const std::string& hostPath, std::size_t limit, struct stat& info)
{
    foundation::FileDescriptor file(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.isOpen() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const std::size_t size = std::size_t(info.st_size);
    const std::size_t wanted = std::min(size, limit);
    std::string tail(wanted, '\0');
    std::size_t got = 0;
    while (got < wanted) {
        ssize_t n = ::pread(file.get(), tail.data() + got, wanted - got, off_t(size - wanted + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    tail.resize(got); // a file that shrank meanwhile: what was read
    return tail;
}

bool laterOrSame(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

} // namespace

std::optional<CrashStamp> parseCrashStamp(std::string_view text)
{
    static constexpr int daysIn[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (text.size() != kStampLength || text[2] != '-' || text.substr(5, 3) != " | " || text[10] != ':' || text[13] != ':')
        return std::nullopt;
    CrashStamp s;
    if (!twoDigits(text, 0, s.month) || !twoDigits(text, 3, s.day) || !twoDigits(text, 8, s.hour)
        || !twoDigits(text, 11, s.minute) || !twoDigits(text, 14, s.second))
        return std::nullopt;
    if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > daysIn[s.month - 1] || s.hour > 23 || s.minute > 59 || s.second > 59)
        return std::nullopt;
    return s;
}

std::vector<CrashStamp> crashStamps(std::string_view text)
{
    std::vector<CrashStamp> stamps;
    if (std::size_t left = text.rfind(kSafeModeLeftEntry); left != std::string_view::npos)
        text.remove_prefix(left);
    const std::string& head = entryHead();
    for (std::size_t at = text.find(head); at != std::string_view::npos; at = text.find(head, at + 1)) {
        if (at < kStampLength + 1 || text[at - kStampLength - 1] != '\n')
            continue;
        if (auto stamp = parseCrashStamp(text.substr(at - kStampLength, kStampLength)))
            stamps.push_back(*stamp);
    }
    return stamps;
}

int secondsBetween(const CrashStamp& earlier, const CrashStamp& later)
{
    std::optional<int> shortest;
    for (bool leap : { false, true }) {
        auto from = secondOfYear(earlier, leap);
        auto to = secondOfYear(later, leap);
        if (!from || !to)
            continue;
        // Not before the earlier one: the same year, else the next (whose own length does not
        // matter: only the rest of this one is crossed).
        int gap = *to >= *from ? *to - *from : *to + (leap ? 366 : 365) * kDay - *from;
        shortest = std::min(shortest.value_or(gap), gap);
    }
    return shortest.value_or(0);
}

bool isCrashLoop(const std::vector<CrashStamp>& stamps)
{
    if (stamps.size() < kSafeModeCrashes)
        return false;
    long span = 0;
    for (std::size_t i = stamps.size() - kSafeModeCrashes + 1; i < stamps.size(); ++i)
        span += secondsBetween(stamps[i - 1], stamps[i]);
    return span <= kSafeModeWindowSeconds;
}

SafeMode safeModeNow()
{
    auto logPath = foundation::hostPath(kDiagnosticLogPath);
    auto settingsPath = foundation::hostPath(kSettingsFilePath);
    if (!logPath || !settingsPath)
        return SafeMode::Off;
    struct stat log {};
    std::optional<std::string> tail = readTail(*logPath, kSafeModeLogTail, log);
    if (!tail || !isCrashLoop(crashStamps(*tail)))
        return SafeMode::Off;
    // A settings file written in the same clock tick as the last crash counts as written after it:
    // a person leaving safe mode is never kept in it by the file system's coarse clock.
    struct stat settings {};
    if (::stat(settingsPath->c_str(), &settings) != 0 || laterOrSame(settings.st_mtim, log.st_mtim))
        return SafeMode::Left;
    return SafeMode::On;
}

bool safeModeActive() { return safeModeNow() == SafeMode::On; }

void closeCrashLoop() { appendLogEntry(kSafeModeLeftEntry); }

} // namespace ombrel
