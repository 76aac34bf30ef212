#pragma once
// The page's clients together, on the server's thread: who drives, what each is sent, and what
// of their input reaches the phone.
//
// The first client to connect drives; the others watch. When the driver leaves, the oldest of the
// others drives; a watcher may ask to drive ({"type":"drive"}) and takes over. Every change is
// told to every client with a "driver" message. Input from watchers, bad input and floods are
// answered with an error to that client alone and change nothing.

#include "sim/page/Backend.h"
#include "sim/page/ServerOptions.h"
#include "sim/page/TokenBucket.h"

#include "sim/page/Beast.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ombrel::sim::page {

class Client;

class Hub {
public:
    Hub(asio::io_context& io, Backend& backend, ServerOptions options);
    ~Hub();

    bool full() const { return m_clients.size() >= m_options.maxClients; }
    TokenBucket newBucket() const;

    // A client whose handshake is done: hello, the page's state, the newest frame.
    void joined(const std::shared_ptr<Client>& client);
    void left(Client& client);
    void received(Client& client, const std::string& data, bool text);

    // A client lost the thread of frames.
    void keyframeWanted();

    // From the backend, by way of the server's thread.
    void frame(const Frame& frame);
    void message(const nlohmann::json& message);

    // The server stopping: every connection cut and let go (while the io_context still lives).
    void closeAll();

private:
    TokenBucket::Clock::time_point now() const;
    void send(Client& client, const nlohmann::json& message);
    void refuse(Client& client, const std::string& error, const nlohmann::json& request, const nlohmann::json& id);
    void announceDriver(const Client* except);
    void answer(Client& client, const nlohmann::json& id, nlohmann::json answer);

    Backend& m_backend;
    ServerOptions m_options;
    std::vector<std::shared_ptr<Client>> m_clients; // oldest first
    const Client* m_driver = nullptr;
    // What a backend's reply needs to reach the server's thread; cut when the hub closes, since a
    // reply may come after the server has gone.
    struct Link {
        std::mutex mutex;
        asio::io_context* io = nullptr;
        Hub* hub = nullptr;
    };
    std::shared_ptr<Link> m_link;
};

} // namespace ombrel::sim::page
