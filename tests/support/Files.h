#pragma once
// Bytes of files and descriptors, read and written the plain way, so that tests check the
// platform's own readers and writers against something that is not them.

#include <optional>
#include <string>

namespace ombrel::testing {

// The whole file; nothing when it cannot be opened.
std::optional<std::string> fileBytes(const std::string& hostPath);
// Replaces the file's content in place (not atomically).
void writeBytes(const std::string& hostPath, const std::string& bytes);
// Everything left to read on the descriptor, up to its end (or its first error).
std::string readAll(int fd);

} // namespace ombrel::testing
