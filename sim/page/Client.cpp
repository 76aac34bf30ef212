#include "sim/page/Client.h"

#include "sim/page/FrameHeader.h"
#include "sim/page/Hub.h"

namespace ombrel::sim::page {

namespace {

// Larger messages end the connection in the WebSocket layer; those between kMaxInputBytes and
// this still get an error of their own, so a page that sends too much learns why.
constexpr std::size_t kMaxReadBytes = 64 * 1024;
// A close reason must fit a control frame.
constexpr std::size_t kMaxReasonBytes = 120;
// How long a dropped client may take to read its close frame before the connection is cut.
constexpr std::chrono::seconds kCloseGrace{5};
// Frames waiting for a client past which it has fallen behind and waits for a keyframe instead
// (a newcomer's catch-up, Backend::currentFrames, usually fits).
constexpr std::size_t kMaxPendingFrames = 32;

} // namespace

Client::Client(beast::tcp_stream&& stream, Hub& hub, std::size_t maxQueued, TokenBucket bucket)
    : m_ws(std::move(stream))
    , m_hub(hub)
    , m_maxQueued(maxQueued)
    , m_bucket(bucket)
    , m_closeTimer(m_ws.get_executor())
{
}

void Client::accept(http::request<http::string_body> upgrade)
{
    // The WebSocket layer's own timeouts replace the HTTP read's.
    beast::get_lowest_layer(m_ws).expires_never();
    auto timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
    // A watcher sends nothing for minutes: pings keep it, and a client that stopped reading
    // altogether fails to answer them and is let go.
    timeout.idle_timeout = std::chrono::seconds(60);
    timeout.keep_alive_pings = true;
    m_ws.set_option(timeout);
    m_ws.read_message_max(kMaxReadBytes);
    // A frame goes as one WebSocket frame. Split into Beast's 4 KB pieces, a change of a third of
    // the screen reached the browser's page as a few hundred messages, each a task of its own.
    m_ws.auto_fragment(false);
    m_upgrade = std::move(upgrade);
    m_ws.async_accept(m_upgrade, [self = shared_from_this()](beast::error_code error) {
        self->m_upgrade = {};
        if (error)
            return; // never joined, so there is no one to tell
        self->m_open = true;
        self->m_hub.joined(self);
        self->read();
    });
}

void Client::read()
{
    m_ws.async_read(m_readBuffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->onRead(error);
    });
}

void Client::onRead(beast::error_code error)
{
    if (error) {
        leave();
        return;
    }
    const bool text = m_ws.got_text();
    const std::string data = beast::buffers_to_string(m_readBuffer.data());
    m_readBuffer.consume(m_readBuffer.size());
    if (!m_dropping)
        m_hub.received(*this, data, text);
    read();
}

void Client::sendText(std::shared_ptr<const std::string> text)
{
    if (!m_open || m_dropping)
        return;
    if (m_texts.size() >= m_maxQueued) {
        drop("too slow: " + std::to_string(m_maxQueued) + " messages waiting");
        return;
    }
    m_texts.push_back(std::move(text));
    writeNext();
}

void Client::offerFrame(const Frame& frame)
{
    if (!m_open || m_dropping || !frame.bytes)
        return;
    if (m_newestFrame && frame.number <= *m_newestFrame)
        return;
    if (frame.key()) {
        m_pendingFrames.clear();
        m_awaitingKey = false;
    } else if (!m_newestFrame || frame.base != *m_newestFrame || m_pendingFrames.size() >= kMaxPendingFrames) {
        // A change to a picture this client will not have: wait for a whole one.
        m_pendingFrames.clear();
        if (!m_awaitingKey) {
            m_awaitingKey = true;
            m_hub.keyframeWanted();
        }
        return;
    }
    m_newestFrame = frame.number;
    m_pendingFrames.push_back(frame);
    writeNext();
}

void Client::writeNext()
{
    if (m_writing || m_closing || m_left)
        return;
    if (m_dropping) {
        startClose();
        return;
    }
    auto done = [self = shared_from_this()](beast::error_code error, std::size_t) { self->onWritten(error); };
    if (!m_texts.empty()) {
        m_writingText = std::move(m_texts.front());
        m_texts.pop_front();
        m_writing = true;
        m_ws.text(true);
        m_ws.async_write(asio::buffer(*m_writingText), std::move(done));
    } else if (!m_pendingFrames.empty()) {
        m_writingFrame = std::move(m_pendingFrames.front());
        m_pendingFrames.pop_front();
        m_writingHeader = frameHeader(*m_writingFrame);
        const std::array<asio::const_buffer, 2> message{asio::buffer(m_writingHeader), asio::buffer(*m_writingFrame->bytes)};
        m_writing = true;
        m_ws.binary(true);
        m_ws.async_write(message, std::move(done));
    }
}

void Client::onWritten(beast::error_code error)
{
    m_writing = false;
    m_writingText.reset();
    m_writingFrame.reset();
    if (error) {
        // The read under way fails too and tells the hub.
        closeNow();
        return;
    }
    writeNext();
}

void Client::drop(const std::string& reason)
{
    if (m_dropping)
        return;
    m_dropping = true;
    m_dropReason = reason.substr(0, kMaxReasonBytes);
    m_texts.clear();
    m_pendingFrames.clear();
    // A client that does not even take the write under way never reads its close frame: cut it
    // after a while, so it holds nothing of ours.
    m_closeTimer.expires_after(kCloseGrace);
    m_closeTimer.async_wait([self = shared_from_this()](beast::error_code error) {
        if (!error)
            self->closeNow();
    });
    writeNext();
}

void Client::startClose()
{
    m_closing = true;
    m_ws.async_close(websocket::close_reason(websocket::close_code::policy_error, m_dropReason),
                     [self = shared_from_this()](beast::error_code error) {
                         if (error)
                             self->closeNow();
                     });
}

void Client::closeNow()
{
    beast::error_code ignored;
    auto& socket = beast::get_lowest_layer(m_ws).socket();
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    m_closeTimer.cancel();
}

void Client::leave()
{
    if (m_left)
        return;
    m_left = true;
    m_dropping = true;
    m_texts.clear();
    m_pendingFrames.clear();
    closeNow();
    m_hub.left(*this);
}

} // namespace ombrel::sim::page
