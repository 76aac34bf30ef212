#pragma once
// Crash entries as the crash writer makes them, with the time stamps a test chooses, for the tests
// of safe mode (the writer itself stamps the current time).

#include "settings/CrashReport.h"
#include <initializer_list>
#include <string>

namespace ombrel::testing {

inline std::string crashEntry(const std::string& stamp, const std::string& reason = "the test's crash")
{
    return "\n" + stamp + "\t-\t" + crashSeparator() + "Exception Caught\n\nName: NSInternalInconsistencyException\nReason: "
        + reason + "\nInfo: (null)\nReturn Address: (\n    1\n)\nCall Stack: (\n    main\n)" + crashSeparator();
}

inline std::string crashEntries(std::initializer_list<const char*> stamps)
{
    std::string log;
    for (const char* stamp : stamps)
        log += crashEntry(stamp);
    return log;
}

} // namespace ombrel::testing
