#include "sim/page/Server.h"

#include "sim/page/Beast.h"
#include "sim/page/HttpSession.h"
#include "sim/page/Hub.h"

#include <optional>
#include <thread>

namespace ombrel::sim::page {

namespace {

// After a failed accept (out of descriptors, say), wait a little rather than spin.
constexpr std::chrono::milliseconds kAcceptRetry{100};

} // namespace

// Destroyed in reverse: the thread (joined), the acceptor, the hub, then the io_context, whose
// pending handlers hold the last references to the sessions and clients.
struct Server::State {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    Hub hub;
    tcp::acceptor acceptor{io};
    asio::steady_timer retry{io};
    int listener = 0;
    std::thread thread;

    State(Backend& backend, const ServerOptions& options) : hub(io, backend, options) {}
};

Server::Server(Backend& backend, ServerOptions options) : m_backend(backend), m_options(std::move(options)) {}

Server::~Server()
{
    stop();
}

std::variant<std::uint16_t, std::string> Server::start()
{
    if (m_state)
        return std::string("already started");
    beast::error_code error;
    const auto address = asio::ip::make_address(m_options.address, error);
    if (error)
        return "not an address: " + m_options.address;
    const tcp::endpoint endpoint(address, m_options.port);
    const std::string where = m_options.address + ":" + std::to_string(m_options.port);

    auto state = std::make_unique<State>(m_backend, m_options);
    auto& acceptor = state->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        return "cannot listen on " + where + ": " + error.message();
    const std::uint16_t port = acceptor.local_endpoint().port();

    // The backend's threads only hand over; the hub is touched on the server's thread alone.
    auto* io = &state->io;
    auto* hub = &state->hub;
    state->listener = m_backend.listen(
        [io, hub](const Frame& frame) { asio::post(*io, [hub, frame] { hub->frame(frame); }); },
        [io, hub](const nlohmann::json& message) { asio::post(*io, [hub, message] { hub->message(message); }); });

    m_state = std::move(state);
    accept();
    m_state->thread = std::thread([io] { io->run(); });
    return port;
}

void Server::accept()
{
    State& state = *m_state;
    state.acceptor.async_accept([this, &state](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted)
            return;
        if (error) {
            state.retry.expires_after(kAcceptRetry);
            state.retry.async_wait([this](beast::error_code waited) {
                if (!waited)
                    accept();
            });
            return;
        }
        // Frames go out the moment they are written: waiting to fill a segment (Nagle's rule, against
        // the browser's delayed acknowledgement) held each small frame back by some 40 ms.
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(std::move(socket), state.hub, m_options.wwwFolder, m_options.maxQueuedMessages)->run();
        accept();
    });
}

void Server::stop()
{
    if (!m_state)
        return;
    m_backend.unlisten(m_state->listener);
    m_state->io.stop();
    if (m_state->thread.joinable())
        m_state->thread.join();
    // The server's thread is over: what it owned is ours to close now.
    beast::error_code ignored;
    m_state->acceptor.close(ignored);
    m_state->hub.closeAll();
    m_state.reset();
}

} // namespace ombrel::sim::page
