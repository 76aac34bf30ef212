#pragma once
// What the page server needs from the phone. The server calls it from its own thread; an
// implementation must be thread-safe and must never call back into the server synchronously
// except through the listeners below.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::sim::page {

// One picture of the screen: PNG bytes at 2 pixels per point. Shared, so that a frame sent to
// many clients is never copied.
struct Frame {
    std::uint64_t number = 0;
    int width = 0, height = 0;
    std::shared_ptr<const std::string> png;
};

class Backend {
public:
    virtual ~Backend() = default;

    // A validated command from the driving client (see sim/page/README.md); answers
    // {"ok":true,...} or {"ok":false,"error":"..."}. Called on the server's thread, which sends
    // nothing to any client meanwhile: answer promptly.
    virtual nlohmann::json command(const nlohmann::json& message) = 0;

    // Everything the page shows besides frames: {"type":"trace","events":[...]},
    // {"type":"pane","page":{...}}, {"type":"state",...}; the server pushes each to every client.
    // Listeners may be called from any thread and must return quickly (the server only queues).
    // After unlisten(id) returns, neither listener of that id runs or will run.
    using FrameListener = std::function<void(const Frame&)>;
    using MessageListener = std::function<void(const nlohmann::json&)>;
    virtual int listen(FrameListener, MessageListener) = 0;
    virtual void unlisten(int id) = 0;

    // The newest frame (for a client that just connected), and the page's state as messages
    // (the trace's latest tail, the pane's page, the device state).
    virtual std::optional<Frame> lastFrame() = 0;
    virtual std::vector<nlohmann::json> currentState() = 0;

    // How many clients watch: the backend runs the phone's clock in real time only while some do.
    virtual void watchers(std::size_t count) = 0;
};

} // namespace ombrel::sim::page
