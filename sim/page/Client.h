#pragma once
// One WebSocket client of the page. Lives on the server's thread only.
//
// Writes never wait on the client: at most one frame is pending (a newer one replaces it, so a
// slow client sees fewer frames, never old ones) and text messages queue up to a bound, past which
// the client is dropped with a close reason. Texts go before the pending frame, so a client sees
// its hello and the state before any picture.

#include "sim/page/Backend.h"
#include "sim/page/Beast.h"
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
    // Queued only when newer than every frame this client has had or has pending.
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
    std::optional<Frame> m_pendingFrame;
    std::optional<std::uint64_t> m_newestFrame;  // sent or pending

    // What the write under way holds on to.
    std::shared_ptr<const std::string> m_writingText;
    std::optional<Frame> m_writingFrame;
    std::array<unsigned char, 8> m_writingHeader{};

    bool m_open = false;      // handshake done
    bool m_writing = false;
    bool m_dropping = false;  // no more writes but the close
    bool m_closing = false;   // close frame under way
    bool m_left = false;      // the hub has been told
    std::string m_dropReason;
    asio::steady_timer m_closeTimer;
};

} // namespace ombrel::sim::page
