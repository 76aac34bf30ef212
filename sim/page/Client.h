#pragma once
// One WebSocket client of the page. Lives on the server's thread only.
//
// Writes never wait on the client. Frames after a keyframe only hold what changed, so they are
// sent in an unbroken thread: a frame is queued only when it follows the newest one the client
// has or has pending, or is a keyframe (which replaces everything pending). A client that falls
// more than a few frames behind, or came in between keyframes, lets its pending frames go and
// asks for a keyframe, so a slow client sees fewer frames, never old or torn ones. Text messages
// queue up to a bound, past which the client is dropped with a close reason. Texts go before the
// pending frames, so a client sees its hello and the state before any picture.

#include "sim/page/Backend.h"
#include "sim/page/Beast.h"
#include "sim/page/FrameHeader.h"
#include "sim/page/TokenBucket.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace ombrel::sim::page {

class Hub;

class Client : public std::enable_shared_from_this<Client> {
public:
    Client(beast::tcp_stream&& stream, Hub& hub, std::size_t maxQueued, TokenBucket bucket);

    // Completes the handshake of `upgrade`; the client joins the hub once it is open.
    void accept(http::request<http::string_body> upgrade);

    void sendText(std::shared_ptr<const std::string> text);
    // Queued when it continues this client's thread of frames or is a newer keyframe; otherwise
    // the client waits for a keyframe (asked of the hub once).
    void offerFrame(const Frame& frame);
    // Closes with `reason` after the write under way, or at once when the client does not take it.
    void drop(const std::string& reason);
    // Ends the connection without a word (the server stopping).
    void closeNow();

    TokenBucket& bucket() { return m_bucket; }
    // One error per flood: set while the client's messages are being refused.
    bool& flooding() { return m_flooding; }

private:
    void read();
    void onRead(beast::error_code error);
    void writeNext();
    void onWritten(beast::error_code error);
    void startClose();
    void leave();

    websocket::stream<beast::tcp_stream> m_ws;
    Hub& m_hub;
    std::size_t m_maxQueued;
    TokenBucket m_bucket;
    bool m_flooding = false;

    http::request<http::string_body> m_upgrade;  // kept until the handshake is done
    beast::flat_buffer m_readBuffer;
    std::deque<std::shared_ptr<const std::string>> m_texts;
    std::deque<Frame> m_pendingFrames;
    std::optional<std::uint64_t> m_newestFrame;  // sent or pending
    bool m_awaitingKey = false;                  // a keyframe was asked for and has not come

    // What the write under way holds on to.
    std::shared_ptr<const std::string> m_writingText;
    std::optional<Frame> m_writingFrame;
    FrameHeader m_writingHeader{};

    bool m_open = false;      // handshake done
    bool m_writing = false;
    bool m_dropping = false;  // no more writes but the close
    bool m_closing = false;   // close frame under way
    bool m_left = false;      // the hub has been told
    std::string m_dropReason;
    asio::steady_timer m_closeTimer;
};

} // namespace ombrel::sim::page
