#include "platform/foundation/Utf8.h"

#include <unicode/utf8.h>
#include <algorithm>

namespace foundation {

namespace {

// Walks the bytes with ICU's strict decoder (no overlong forms, no surrogates, nothing above
// U+10FFFF); calls `valid(begin, end)` for each good character and `invalid()` for each bad
// sequence, which the decoder skips as one unit.
template<class Valid, class Invalid>
void walk(std::string_view bytes, Valid valid, Invalid invalid)
{
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const int64_t length = int64_t(bytes.size());
    int64_t i = 0;
    while (i < length) {
        int64_t start = i;
        if (s[i] < 0x80) {
            ++i;
            valid(start, i);
            continue;
        }
        // U8_NEXT works on int32_t offsets; a character never spans more than four bytes.
        int32_t offset = 0;
        int32_t window = int32_t(std::min<int64_t>(length - start, 4));
        UChar32 c;
        U8_NEXT(s + start, offset, window, c);
        i = start + offset;
        if (c < 0)
            invalid();
        else
            valid(start, i);
    }
}

} // namespace

bool isValidUTF8(std::string_view bytes)
{
    bool ok = true;
    walk(bytes, [](int64_t, int64_t) {}, [&] { ok = false; });
    return ok;
}

std::string repairedUTF8(std::string_view bytes)
{
    if (isValidUTF8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    appendRepairedUTF8(out, bytes);
    return out;
}

void appendRepairedUTF8(std::string& out, std::string_view bytes)
{
    if (isValidUTF8(bytes)) {
        out.append(bytes);
        return;
    }
    walk(bytes, [&](int64_t begin, int64_t end) { out.append(bytes.data() + begin, std::size_t(end - begin)); },
        [&] { out += "\xEF\xBF\xBD"; });
}

} // namespace foundation
