#pragma once
// Text that came from outside (a database file, a command line) made safe to show: every byte
// sequence that is not valid UTF-8 becomes U+FFFD, so labels, traces and JSON never meet a broken
// string.

#include <string>
#include <string_view>

namespace foundation {

bool isValidUTF8(std::string_view bytes);
std::string repairedUTF8(std::string_view bytes);
// The same, appended to `out`: many texts read into one buffer without one string each.
void appendRepairedUTF8(std::string& out, std::string_view bytes);

} // namespace foundation
