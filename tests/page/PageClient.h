#pragma once
// A client of the page server over a real socket, with Beast's own client side: what a browser
// does, minus the browser. Every wait has a generous guard, only so a broken server fails the test
// instead of hanging it.

#include "sim/page/Beast.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombrel::page_testing {

namespace asio = ombrel::sim::page::asio;
namespace beast = ombrel::sim::page::beast;
namespace http = ombrel::sim::page::http;
namespace websocket = ombrel::sim::page::websocket;
using tcp = ombrel::sim::page::tcp;

struct ReceivedFrame {
    std::uint32_t number = 0, base = 0, input = 0;
    unsigned width = 0, height = 0, x = 0, y = 0, w = 0, h = 0, format = 0;
    std::string pixels;
};

class PageClient {
public:
    // Connects to /ws; `receiveBuffer` (bytes) makes a client whose kernel holds little for it.
    explicit PageClient(std::uint16_t port, int receiveBuffer = 0);
    ~PageClient();

    void sendText(std::string_view text);
    void sendBinary(std::string_view bytes);
    // Sends `text` as one message written straight to the socket, for a message the server ends
    // the connection on: it may do so before it has read all of the message (one far too large),
    // and the write then fails with a broken pipe or a reset, as a browser's would. The server's
    // close frame, sent before, can still be read (readToEnd, closeReason). What the write ended
    // with: nothing, or one of those two.
    beast::error_code sendTextTheServerMayCut(std::string_view text);

    struct Message {
        bool text = false;
        std::string data;
    };
    // The next message; nothing once the connection has ended (see ended()).
    std::optional<Message> read();
    // The next text message of `type`, passing over frames and others; null when the connection ends.
    nlohmann::json readType(const std::string& type);
    // The next frame, passing over text messages.
    std::optional<ReceivedFrame> readFrame();
    // Reads until the connection ends; how many frames and texts came before.
    std::pair<std::size_t, std::size_t> readToEnd();

    // Gone without a close handshake, as a crashed browser goes.
    void closeAbruptly();
    void closeNicely();

    beast::error_code ended() const { return m_ended; }
    websocket::close_reason closeReason() const { return m_ws.reason(); }

private:
    asio::io_context m_io;
    websocket::stream<beast::tcp_stream> m_ws;
    beast::error_code m_ended;
};

// The status of a WebSocket handshake at `target` with an Origin header (none when empty).
unsigned handshakeStatus(std::uint16_t port, const std::string& target, const std::string& origin);

struct HttpAnswer {
    unsigned status = 0;
    std::string contentType;
    std::string allow;
    std::string contentLength;
    std::string body;
};
// One request on a fresh connection; the target goes out byte for byte as given.
HttpAnswer httpRequest(std::uint16_t port, http::verb method, const std::string& target,
                       const std::vector<std::pair<http::field, std::string>>& headers = {});

} // namespace ombrel::page_testing
