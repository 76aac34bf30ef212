#pragma once
// The name by which outside code (the command, tests, benchmarks) recognises the loaded system's
// lock view, with the settings file's path (settings/SettingsStore.h). The host knows neither: it
// is told them in its boot options.

namespace ombrel {

inline constexpr const char* kLockViewClassName = "OmbrelView";

} // namespace ombrel
