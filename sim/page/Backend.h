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

// A change of the screen: the pixels of the rectangle (x, y, w, h) that changed since frame
// `base`, in pixels of a screen of width by height (2 pixels per point). A frame of base 0 is a
// keyframe: the whole screen. A frame of no rectangle (w or h 0) changed no pixel: it only tells
// that the phone has taken the input up to `input` (the touches' sequence numbers). The pixels are
// a PNG, plain RGBA bytes (row by row, not premultiplied), or those bytes as one LZ4 block. The
// bytes are shared, so a frame sent to many clients is never copied.
enum class FrameFormat : std::uint16_t { Png = 0, Rgba = 1, RgbaLz4 = 2 };

struct Frame {
    std::uint64_t number = 0;
    std::uint64_t base = 0;
    std::uint32_t input = 0;
    int width = 0, height = 0;
    int x = 0, y = 0, w = 0, h = 0;
    FrameFormat format = FrameFormat::Png;
    std::shared_ptr<const std::string> bytes;

    bool key() const { return base == 0; }
};

class Backend {
public:
    virtual ~Backend() = default;

    // A validated command from the driving client (see sim/page/README.md), passed on to the
    // phone before this returns, so commands reach it in the order given. `reply` is called once
    // with {"ok":true,...} or {"ok":false,"error":"..."}, from any thread, possibly before this
    // returns: the server never waits for an answer (a slow Settings page must not hold up the
    // finger's touches or anyone's frames).
    using Reply = std::function<void(nlohmann::json)>;
    virtual void command(const nlohmann::json& message, Reply reply) = 0;

    // Everything the page shows besides frames: {"type":"trace","events":[...]},
    // {"type":"pane","page":{...}}, {"type":"state",...}; the server pushes each to every client.
    // Listeners may be called from any thread and must return quickly (the server only queues).
    // After unlisten(id) returns, neither listener of that id runs or will run.
    using FrameListener = std::function<void(const Frame&)>;
    using MessageListener = std::function<void(const nlohmann::json&)>;
    virtual int listen(FrameListener, MessageListener) = 0;
    virtual void unlisten(int id) = 0;

    // What a client that just connected is sent to show the screen as it is: the newest keyframe
    // and the frames since, in order (empty before the first frame). And the page's state as
    // messages (the trace's latest tail, the pane's page, the device state).
    virtual std::vector<Frame> currentFrames() = 0;
    virtual std::vector<nlohmann::json> currentState() = 0;

    // A client lost the thread of frames (it fell behind, or came in between keyframes): the
    // next frame is to be a keyframe. Cheap to call often; requests coalesce.
    virtual void requestKeyframe() = 0;

    // The driving client has drawn frame `number` (its low 32 bits, as the page knows it): the
    // phone may pace its frames by it, so that none wait in queues while a finger moves.
    virtual void frameDrawn(std::uint32_t number) { (void)number; }

    // How many clients watch: the backend runs the phone's clock in real time only while some do.
    virtual void watchers(std::size_t count) = 0;
};

} // namespace ombrel::sim::page
