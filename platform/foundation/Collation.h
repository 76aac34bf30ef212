#pragma once
// The platform's localised, case-insensitive comparison of texts ("localizedCaseInsensitiveCompare:"),
// as the phone's own lists sort names: by the collation rules of the phone's locale, letters
// compared without case (accents still count), digits as text (so "12" comes before "7").
// Texts are UTF-8; invalid sequences compare as U+FFFD.

#include <string>
#include <string_view>

namespace foundation {

// -1 when a sorts before b, 0 when they are the same apart from case, 1 when a sorts after b.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

} // namespace foundation
