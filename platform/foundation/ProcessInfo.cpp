/*
 * Reads the installed system's version from the property list under the device root, and turns a
 * version string into a number of its major and minor parts.
 */
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include <charconv>
#include <cmath>

namespace foundation {

// Returns empty when the path does not map, the list does not parse, or ProductVersion is missing
// or not a string.
std::string systemVersionString()
{
    auto path = hostPath("/System/Library/CoreServices/SystemVersion.plist");
    if (!path)
        return {};
    auto plist = readPropertyList(*path);
    const Value* version = plist ? plist->find("ProductVersion") : nullptr;
    const std::string* text = version ? version->asString() : nullptr;
    return text ? *text : std::string();
}

double systemVersionNumber(std::string_view version)
{
    // Major and minor only: the number stops at the second dot.
    if (auto first = version.find('.'); first != std::string_view::npos)
        version = version.substr(0, version.find('.', first + 1));
    double number = 0;
    auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), number, std::chars_format::fixed);
    // Trailing text is allowed because end is ignored, so "5.1b" gives 5.1, while "v5" fails and
    // gives 0.
    return error == std::errc() && std::isfinite(number) ? number : 0;
}

} // namespace foundation
