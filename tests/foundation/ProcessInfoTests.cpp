// The system version as a number: major and minor, whatever the locale.
#include "platform/foundation/ProcessInfo.h"
#include <clocale>
#include <string>
#include <gtest/gtest.h>

namespace {

struct VersionCase {
    const char* text;
    double number;
};

const VersionCase kVersions[] = {
    { "5.1.1", 5.1 }, { "6.1", 6.1 }, { "6.0", 6.0 }, { "6", 6.0 }, { "6.1.3", 6.1 }, { "10.2", 10.2 },
    { "", 0 }, { "beta", 0 }, { ".5", 0.5 }, { "6.", 6.0 }, { "6x1", 6.0 }, { "-6.1", -6.1 },
    { "1e400", 1 }, { "0x6.1", 0 }, { " 6.1", 0 },
};

TEST(SystemVersionNumber, ReadsMajorAndMinorAsFarAsTheyParse)
{
    for (const VersionCase& c : kVersions)
        EXPECT_DOUBLE_EQ(foundation::systemVersionNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(foundation::systemVersionNumber("1" + std::string(400, '0')), 0) << "out of range";
}

TEST(SystemVersionNumber, IgnoresTheLocalesDecimalSeparator)
{
    // A locale with a decimal comma, where one is installed; the C locale's answer must not change.
    const char* chosen = nullptr;
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8" })
        if ((chosen = std::setlocale(LC_ALL, name)))
            break;
    EXPECT_DOUBLE_EQ(foundation::systemVersionNumber("5.1.1"), 5.1) << (chosen ? chosen : "C");
    std::setlocale(LC_ALL, "C");
}

} // namespace
