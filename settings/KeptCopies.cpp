#include "settings/KeptCopies.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <tuple>
#include <fcntl.h>
#include <sys/stat.h>

namespace ombrel {

namespace {

// yyyyMMdd'T'HHmmss'Z' of the device clock: fixed width, so names sort as the times do.
std::string stampNow()
{
    double now = foundation::now();
    std::time_t seconds = std::isfinite(now) ? std::time_t(std::floor(now)) : 0;
    std::tm utc {};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames without replacing anything at the new name. Where the file system cannot say so in one
// step, the name is looked at first: two programs keeping the same damage in the same instant is
// the one case left, and then one copy of it is still kept.
bool moveToFreeName(const std::string& from, const std::string& to, bool& taken)
{
    taken = false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        taken = true;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

struct KeptName {
    std::string stamp;
    unsigned serial = 1; // "-N" after the stamp; 1 when there is none
    std::string name;
    std::int64_t keptNs = 0; // when it was moved there: its status-change time
};

// A kept copy's name after "<file>.bad-": the stamp and its serial; nothing for another name.
std::optional<KeptName> parseKeptName(const std::string& rest, const std::string& name)
{
    constexpr std::size_t kStampLength = 16; // yyyyMMddTHHmmssZ
    if (rest.size() < kStampLength || rest[8] != 'T' || rest[kStampLength - 1] != 'Z')
        return std::nullopt;
    KeptName kept { rest.substr(0, kStampLength), 1, name, 0 };
    if (rest.size() > kStampLength) {
        if (rest[kStampLength] != '-')
            return std::nullopt;
        const char* first = rest.data() + kStampLength + 1;
        const char* last = rest.data() + rest.size();
        auto [end, error] = std::from_chars(first, last, kept.serial);
        if (error != std::errc() || end != last)
            return std::nullopt;
    }
    return kept;
}

std::vector<KeptName> keptNames(const std::string& hostPath)
{
    const std::filesystem::path path(hostPath);
    const std::string prefix = path.filename().string() + kDamagedCopyInfix;
    const std::string folder = path.parent_path().string();
    std::vector<KeptName> kept;
    for (const std::string& name : foundation::contentsOfDirectory(folder).value_or(std::vector<std::string>())) {
        std::optional<KeptName> parsed = name.starts_with(prefix) ? parseKeptName(name.substr(prefix.size()), name) : std::nullopt;
        struct stat st;
        if (!parsed || ::lstat((folder + "/" + name).c_str(), &st) != 0)
            continue;
        parsed->keptNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        kept.push_back(std::move(*parsed));
    }
    // The names carry the device clock, which a simulated device starts afresh at every boot; the
    // order of keeping is the file system's (the rename sets the status-change time), the names
    // only part what it cannot tell apart.
    std::sort(kept.begin(), kept.end(), [](const KeptName& a, const KeptName& b) {
        return std::tie(a.keptNs, a.stamp, a.serial) < std::tie(b.keptNs, b.stamp, b.serial);
    });
    return kept;
}

std::string folderOf(const std::string& hostPath) { return std::filesystem::path(hostPath).parent_path().string(); }

} // namespace

std::vector<std::string> damagedCopies(const std::string& hostPath)
{
    std::vector<std::string> paths;
    for (const KeptName& kept : keptNames(hostPath))
        paths.push_back(folderOf(hostPath) + "/" + kept.name);
    return paths;
}

std::optional<std::string> keepDamagedFile(const std::string& hostPath)
{
    const std::string base = hostPath + kDamagedCopyInfix + stampNow();
    std::optional<std::string> keptAt;
    // A clock that stands still (the simulated device between two steps) still gives new names.
    for (unsigned serial = 1; serial <= 1000 && !keptAt; ++serial) {
        const std::string candidate = serial == 1 ? base : base + "-" + std::to_string(serial);
        bool taken = false;
        if (moveToFreeName(hostPath, candidate, taken))
            keptAt = candidate;
        else if (!taken)
            return std::nullopt;
    }
    if (!keptAt)
        return std::nullopt;
    std::vector<std::string> kept = damagedCopies(hostPath);
    for (std::size_t i = 0; i + kKeptDamagedCopies < kept.size(); ++i) {
        std::error_code ignored;
        if (kept[i] != *keptAt)
            std::filesystem::remove_all(kept[i], ignored);
    }
    return keptAt;
}

} // namespace ombrel
