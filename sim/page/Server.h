#pragma once
// The interactive page's web server: the page's files, and a WebSocket at /ws through which
// browsers watch the phone (frames, trace, settings pane) and one of them drives it.
//
// It runs one io_context on a thread of its own; start() and stop() are called from the owner's
// thread. Everything about the clients happens on the server's thread; the backend's listeners
// only hand their frames and messages over to it.

#include "sim/page/Backend.h"
#include "sim/page/ServerOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace ombrel::sim::page {

class Server {
public:
    Server(Backend& backend, ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens and serves: the port bound, or why it could not. Once per server.
    std::variant<std::uint16_t, std::string> start();
    // Cuts every connection and returns once the server's thread has ended; the backend's
    // listeners are removed and it is told nobody watches.
    void stop();

private:
    struct State;
    void accept();

    Backend& m_backend;
    ServerOptions m_options;
    std::unique_ptr<State> m_state;
};

} // namespace ombrel::sim::page
