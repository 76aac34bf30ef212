#pragma once
// What the device says about its system: the version string of the installed system, read from
// "/System/Library/CoreServices/SystemVersion.plist" under the device root (key ProductVersion).

#include <string>
#include <string_view>

namespace foundation {

// "5.1.1", "6.1" ...; empty when the device has no readable version file.
std::string systemVersionString();

// The version as a decimal number, read as far as it parses: "5.1.1" -> 5.1, "6" -> 6; 0 when it
// does not start with a number. Independent of the locale.
double systemVersionNumber(std::string_view version);

} // namespace foundation
