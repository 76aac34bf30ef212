#pragma once
// The event trace: what happened on the simulated device, in order, each event stamped with the
// run loop's time. The host's own code records its events; the library's lock view, which the host
// cannot know, is seen by observing the alert window's subviews (a view of the class named in the
// boot options appearing is `lockViewCreated`, leaving is `lockViewDestroyed`). Notification posts
// and replacements of the settings file named in the boot options are heard through foundation's
// listeners.

#include "host/Device.h"
#include "platform/runtime/Ref.h"
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace uikit {
class View;
}

namespace host {

// A 32-bit value as the shortest decimal that reads back as it (0.1f as 0.1, not as
// 0.10000000149011612), so traces and dumps stay readable and stable.
double decimal(float);

class Trace {
public:
    static Trace& shared();

    void record(std::string name, nlohmann::json fields = nlohmann::json::object());
    const std::vector<TraceEvent>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    // The history of the SpringBoard before a restart, events recorded from now on following it.
    void restore(std::vector<TraceEvent> events) { m_events = std::move(events); }

    // Compares the subviews of the window of the watched lock view class with those seen last time
    // and records the difference.
    void observeLockViews(uikit::View* window);

    // Notices a replacement of the watched settings file by another program (the Settings
    // application is a process of its own): settingsWritten {path, by: "another program"}.
    void observeSettingsFile();

    // How the trace names an object posted with a notification.
    static std::string describe(runtime::Object*);

    // Installs the notification, file-write, action-sheet, telephony, compose and playback
    // listeners, watching the boot options' lock view
    // class and settings file; uninstalls them.
    void listen(std::string lockViewClass, std::string settingsPath);
    void stopListening();

private:
    void listenToServices();

    std::vector<TraceEvent> m_events;
    std::vector<runtime::WeakRef<uikit::View>> m_lockViews;
    std::string m_lockViewClass;
    std::string m_settingsPath;
    // The watched file as last seen (inode, size, change time), or nothing when it was not there.
    std::optional<std::array<std::int64_t, 4>> m_settingsSeen;
    std::optional<std::array<std::int64_t, 4>> settingsIdentity() const;
};

} // namespace host
