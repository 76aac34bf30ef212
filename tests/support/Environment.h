#pragma once
// What the environment a test runs in allows or asks.

namespace ombrel::testing {

// True when CI is set (CI services set it to "true"; "false", "0" or empty mean no). There a test
// that cannot do its work must fail rather than skip, so a refusal of the machine never passes
// unnoticed.
bool runningInCI();

} // namespace ombrel::testing
