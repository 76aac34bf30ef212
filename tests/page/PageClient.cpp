/*
 * A synchronous Beast WebSocket client tests the page server over loopback. It sends text and
 * binary messages, reads one message at a time under a sixty-second guard, and decodes binary
 * frame messages into header fields and payload. A raw writer builds a masked text frame by hand
 * for when the server may cut the connection mid-write. Once a read fails, times out or the client
 * closes, m_ended keeps the reason and every later read returns nothing. Two free functions make
 * one-off HTTP requests on their own connections.
 */
#include "tests/page/PageClient.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ombrel::page_testing {

namespace {

// The guard is for hangs, not timing.
constexpr std::chrono::seconds kGuard{60};

tcp::endpoint local(std::uint16_t port)
{
    return {asio::ip::make_address("127.0.0.1"), port};
}

} // namespace

PageClient::PageClient(std::uint16_t port, int receiveBuffer) : m_ws(m_io)
{
    auto& socket = beast::get_lowest_layer(m_ws).socket();
    // The socket is opened before connecting so that the receive buffer option can be applied
    // first. A size of zero or less keeps the system default.
    socket.open(tcp::v4());
    if (receiveBuffer > 0)
        socket.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
    socket.connect(local(port));
    m_ws.handshake("127.0.0.1:" + std::to_string(port), "/ws");
}

PageClient::~PageClient()
{
    // Destruction cuts the connection without a close handshake.
    closeAbruptly();
}

void PageClient::sendText(std::string_view text)
{
    // The message type set here holds for this write and later ones, so each send sets its own.
    m_ws.text(true);
    m_ws.write(asio::buffer(text.data(), text.size()));
}

void PageClient::sendBinary(std::string_view bytes)
{
    m_ws.binary(true);
    m_ws.write(asio::buffer(bytes.data(), bytes.size()));
}

beast::error_code PageClient::sendTextTheServerMayCut(std::string_view text)
{
    // Not through the WebSocket stream: a write that fails there fails the stream, and the close
    // frame waiting to be read would be lost with it.
    std::string frame{'\x81'}; // the last (and only) frame of a text message
    const std::uint64_t size = text.size();
    // Lengths under 126 fit in the second byte. Up to 0xffff, 126 is followed by 16 big-endian
    // bits, and beyond that 127 is followed by 64. A 300-byte text gives 0xFE, then 0x01 and 0x2C.
    if (size < 126) {
        frame += static_cast<char>(0x80 | size); // masked, as a client's frames must be
    } else if (size <= 0xffff) {
        frame += static_cast<char>(0x80 | 126);
        for (int shift = 8; shift >= 0; shift -= 8)
            frame += static_cast<char>(size >> shift & 0xff);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += static_cast<char>(size >> shift & 0xff);
    }
    const char mask[4] = {'\x5a', '\x17', '\xc3', '\x08'};
    // The four-byte key follows the length, and payload byte i is XORed with key byte i % 4.
    frame.append(mask, 4);
    for (std::size_t i = 0; i < text.size(); ++i)
        frame += static_cast<char>(text[i] ^ mask[i % 4]);
    beast::error_code error;
    // The error is returned rather than thrown, so a cut connection is a result and the WebSocket
    // stream's state is untouched.
    asio::write(beast::get_lowest_layer(m_ws).socket(), asio::buffer(frame), error);
    return error;
}

std::optional<PageClient::Message> PageClient::read()
{
    if (m_ended)
        return std::nullopt;
    beast::flat_buffer buffer;
    std::optional<beast::error_code> result;
    // An asynchronous read run for at most kGuard gives the blocking read a timeout. `result`
    // stays empty if the handler did not run in time. restart is needed because the previous run
    // left the context stopped.
    m_ws.async_read(buffer, [&](beast::error_code error, std::size_t) { result = error; });
    m_io.restart();
    m_io.run_for(kGuard);
    if (!result) {
        ADD_FAILURE() << "no message from the server within " << kGuard.count() << " s";
        // Closing the socket cancels the pending read. Running again until it completes is needed
        // because its handler holds references to `buffer` and `result` on this stack frame.
        closeAbruptly();
        m_io.restart();
        m_io.run(); // the read, cancelled, lets go of this frame's buffer
        m_ended = asio::error::timed_out;
        return std::nullopt;
    }
    // Any error, a clean close included, ends the client with that error as the reason.
    if (*result) {
        m_ended = *result;
        return std::nullopt;
    }
    // got_text tells whether the message just read was text.
    return Message{m_ws.got_text(), beast::buffers_to_string(buffer.data())};
}

nlohmann::json PageClient::readType(const std::string& type)
{
    while (auto message = read()) {
        if (!message->text)
            continue;
        // Non-JSON text makes parse throw. Binary messages and other types are skipped, and
        // nullptr means the stream ended first.
        auto json = nlohmann::json::parse(message->data);
        if (json.value("type", "") == type)
            return json;
    }
    return nullptr;
}

std::optional<ReceivedFrame> PageClient::readFrame()
{
    while (auto message = read()) {
        if (message->text)
            continue;
        const auto& data = message->data;
        // The header is 26 bytes: three 32-bit and seven 16-bit big-endian fields (12 + 14), with
        // the payload after them. Bytes 00 00 01 02 at offset 0 read as 258.
        if (data.size() < 26) {
            ADD_FAILURE() << "a binary message of " << data.size() << " bytes";
            return std::nullopt;
        }
        auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])); };
        auto u32 = [&](std::size_t i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
        auto u16 = [&](std::size_t i) { return byte(i) << 8 | byte(i + 1); };
        return ReceivedFrame{u32(0), u32(4), u32(8), u16(12), u16(14), u16(16), u16(18), u16(20), u16(22), u16(24), data.substr(26)};
    }
    return std::nullopt;
}

std::pair<std::size_t, std::size_t> PageClient::readToEnd()
{
    std::size_t frames = 0, texts = 0;
    while (auto message = read())
        ++(message->text ? texts : frames);
    return {frames, texts};
}

void PageClient::closeAbruptly()
{
    beast::error_code ignored;
    beast::get_lowest_layer(m_ws).socket().close(ignored);
    // Only the first end reason is kept.
    if (!m_ended)
        m_ended = asio::error::operation_aborted;
}

void PageClient::closeNicely()
{
    // The close frame is sent, then Beast reads until the server's close arrives.
    m_ws.close(websocket::close_code::normal);
    m_ended = websocket::error::closed;
}

unsigned handshakeStatus(std::uint16_t port, const std::string& target, const std::string& origin)
{
    // By hand: Beast's client keeps a declined handshake's response to itself.
    std::vector<std::pair<http::field, std::string>> headers{
        {http::field::connection, "Upgrade"},
        {http::field::upgrade, "websocket"},
        {http::field::sec_websocket_version, "13"},
        {http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ=="},
    };
    // An empty origin leaves the header out.
    if (!origin.empty())
        headers.emplace_back(http::field::origin, origin);
    return httpRequest(port, http::verb::get, target, headers).status;
}

HttpAnswer httpRequest(std::uint16_t port, http::verb method, const std::string& target,
                       const std::vector<std::pair<http::field, std::string>>& headers)
{
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(local(port));
    // 11 is HTTP/1.1.
    http::request<http::empty_body> request(method, target, 11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    for (const auto& [name, value] : headers)
        request.set(name, value);
    http::write(stream, request);

    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Bodies up to 16 MiB are accepted. A HEAD response carries a Content-Length but no body, so
    // the parser must not wait for one.
    parser.body_limit(16 * 1024 * 1024);
    parser.skip(method == http::verb::head);
    http::read(stream, buffer, parser);
    const auto& response = parser.get();
    // A missing header field gives an empty string.
    auto field = [&](http::field name) {
        const auto value = response[name];
        return std::string(value.data(), value.size());
    };
    return {response.result_int(), field(http::field::content_type), field(http::field::allow),
            field(http::field::content_length), response.body()};
}

} // namespace ombrel::page_testing
