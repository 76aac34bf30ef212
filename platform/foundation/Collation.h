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

// A byte string whose plain byte order is the comparison's order (equal keys for texts that
// compare the same): sorting many texts by their keys gives the comparison's order at the cost
// of one key per text instead of one collation per comparison.
std::string localizedCaseInsensitiveSortKey(std::string_view text);

} // namespace foundation
