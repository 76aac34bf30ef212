#pragma once
// How the page server listens and what it allows each client.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ombrel::sim::page {

struct ServerOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;                   // 0: any free port
    std::filesystem::path wwwFolder;          // the page's files; nothing outside it is served
    std::size_t maxClients = 16;              // WebSocket clients at once
    std::size_t maxQueuedMessages = 256;      // text messages waiting for one slow client; past it the client is dropped
    double inputBurst = 500;                  // messages a client may send at once,
    double inputPerSecond = 500;              // and per second after that
    // The flood guard's clock; the steady clock when empty (tests hold it still).
    std::function<std::chrono::steady_clock::time_point()> clock;
};

} // namespace ombrel::sim::page
