#include "platform/foundation/Collation.h"

#include <unicode/ucol.h>
#include <climits>

namespace foundation {

namespace {

// The simulated phone's region; its lists follow English collation.
constexpr const char* kLocale = "en_US";

// Opened once and never closed (comparisons may run until the process ends). ICU's collators are
// safe to compare with from several threads once their attributes are set.
const UCollator* collator()
{
    static const UCollator* shared = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open(kLocale, &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            c = ucol_open("", &status); // the root collation, which every ICU has
        }
        if (c) {
            // Secondary strength: base letters and accents count, case does not.
            ucol_setStrength(c, UCOL_SECONDARY);
        }
        return c;
    }();
    return shared;
}

int32_t clampedLength(std::string_view text) { return text.size() > INT32_MAX ? INT32_MAX : int32_t(text.size()); }

} // namespace

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b)
{
    const UCollator* c = collator();
    if (!c)
        return a < b ? -1 : (b < a ? 1 : 0);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = ucol_strcollUTF8(c, a.data(), clampedLength(a), b.data(), clampedLength(b), &status);
    if (U_FAILURE(status))
        return a < b ? -1 : (b < a ? 1 : 0);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

} // namespace foundation
