#pragma once
// The system log as a program on the phone writes to it: a named event with text fields. Whoever
// listens (the simulated SpringBoard's trace) hears each event as it is written; with no listener
// an event goes nowhere. Lets a loaded library put its own events in the host's trace without the
// host knowing the library.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace foundation {

using EventFields = std::vector<std::pair<std::string, std::string>>;
using EventLogListener = std::function<void(const std::string& name, const EventFields&)>;

void logEvent(const std::string& name, const EventFields& fields = {});
void setEventLogListener(EventLogListener);

} // namespace foundation
