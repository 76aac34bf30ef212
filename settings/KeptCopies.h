#pragma once
// Damaged files kept beside their path, so a reset never loses what they held: the settings file
// that is no property list, the diagnostic log that is not UTF-8. Each damage is kept under a name
// of its own, "<file>.bad-<stamp>" (the stamp the device clock's UTC time, yyyyMMdd'T'HHmmss'Z';
// "-2", "-3" ... after it for further damages within the same second), and only the newest
// kKeptDamagedCopies are kept: a file damaged again and again cannot fill the disk.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

inline constexpr std::size_t kKeptDamagedCopies = 5;
inline constexpr const char* kDamagedCopyInfix = ".bad-";

// Moves the file (of any kind) at the host path to a new kept copy, never over an older one, then
// removes the oldest beyond the newest few. The kept copy's host path; nothing when it could not
// be moved (the file is then where it was).
std::optional<std::string> keepDamagedFile(const std::string& hostPath);

// The kept copies of a file, by host path, oldest first.
std::vector<std::string> damagedCopies(const std::string& hostPath);

} // namespace ombrel
