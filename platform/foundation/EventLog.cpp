/*
 * Holds one process-wide listener in a function-local static; logEvent calls it only when set, and
 * setting replaces it.
 */
#include "platform/foundation/EventLog.h"

namespace foundation {

namespace {

EventLogListener& listener()
{
    static EventLogListener current;
    return current;
}

} // namespace

void logEvent(const std::string& name, const EventFields& fields)
{
    if (listener())
        listener()(name, fields);
}

void setEventLogListener(EventLogListener l) { listener() = std::move(l); }

} // namespace foundation
