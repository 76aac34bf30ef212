// The platform's localised, case-insensitive comparison and the UTF-8 repair under it.

#include "platform/foundation/Collation.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using foundation::localizedCaseInsensitiveCompare;

const std::string kDelimiter = "CONTACTSPLIT||71640258||3807||QRV||71640258||CONTACTSPLIT";

TEST(Collation, ComparesByLocaleWithoutCase)
{
    struct Case {
        std::string a, b;
        int expected;
    };
    const Case cases[] = {
        { "anna", "ANNA", 0 },
        { "Anna", "anna", 0 },
        { "apple", "Banana", -1 },
        { "Banana", "apple", 1 },
        { "zoë", "Zoe", 1 },       // accents count after the base letters
        { "Émile", "Eric", -1 },   // but base letters first: m before r
        { "12", "7", -1 },         // digits as text
        { "", "a", -1 },
        { "Anna" + kDelimiter + "3", "Ann" + kDelimiter + "1", -1 }, // "a" before "c" of the delimiter
        { "Bea" + kDelimiter + "12", "bea" + kDelimiter + "7", -1 }, // same name: identifiers as text
        { "Bea" + kDelimiter + "7", "BEA" + kDelimiter + "7", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localizedCaseInsensitiveCompare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(localizedCaseInsensitiveCompare(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(Collation, InvalidUTF8ComparesAsReplacementCharacter)
{
    EXPECT_EQ(localizedCaseInsensitiveCompare("a\xFF", "a\xEF\xBF\xBD"), 0);
    EXPECT_EQ(localizedCaseInsensitiveCompare("\xC3", "\xC3"), 0);
    EXPECT_EQ(localizedCaseInsensitiveCompare("b", "a\xFE"), 1);
}

TEST(Utf8, RepairsBadSequences)
{
    struct Case {
        std::string in, out;
    };
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        { "plain", "plain" },
        { "Zo\xC3\xAB", "Zo\xC3\xAB" },
        { "a\xFF" "b", "a" + r + "b" },
        { "\xC3", r },                          // cut short at the end
        { "\xC0\xAF", r + r },                  // overlong form
        { "\xED\xA0\x80", r + r + r },          // a surrogate
        { "\xF4\x90\x80\x80", r + r + r + r },  // above U+10FFFF
        { std::string("a\0b", 3), std::string("a\0b", 3) },
    };
    for (const Case& c : cases) {
        std::string repaired = foundation::repairedUTF8(c.in);
        EXPECT_EQ(repaired, c.out);
        EXPECT_TRUE(foundation::isValidUTF8(repaired));
        EXPECT_EQ(foundation::isValidUTF8(c.in), c.in == c.out);
    }
}

} // namespace
