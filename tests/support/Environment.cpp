/*
 * Reads the CI variable; unset, empty, "false" and "0" all count as not running in CI.
 */
#include "tests/support/Environment.h"

#include <cstdlib>
#include <string_view>

namespace ombrel::testing {

bool runningInCI()
{
    const char* ci = std::getenv("CI");
    if (!ci)
        return false;
    std::string_view value = ci;
    return !value.empty() && value != "false" && value != "0";
}

} // namespace ombrel::testing
