#pragma once
// Checks of what a person types into `ombrel contacts add` and `ombrel playlists add`, made before
// any file is opened, so a refused request leaves the databases as they were. Each answers nothing
// when the text is fine, else why it is refused.

#include <optional>
#include <string>
#include <string_view>

namespace ombrel::sim {

// Not empty (nor only white space), valid UTF-8, no control characters.
std::optional<std::string> nameProblem(std::string_view name);
// A name's checks, and at least one digit: the phone dials only the characters "+,;*#0123456789",
// and a number of nothing but "+,;*#" dials nothing.
std::optional<std::string> numberProblem(std::string_view number);
// A name's checks, no white space, and an "@" with text on both sides.
std::optional<std::string> emailProblem(std::string_view email);

} // namespace ombrel::sim
