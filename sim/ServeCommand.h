#pragma once
// `ombrel serve`: the simulated phone live in a browser. Boots the phone of the root (making a root
// when there is none yet) with its Settings application beside it, each a process of its own
// (sim/live), and serves the page (sim/page) on 127.0.0.1 only unless --listen says otherwise,
// printing the address to open. Runs until interrupted (Ctrl-C, SIGTERM).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace ombrel::sim {

struct ServeOptions {
    std::string root;                   // empty: the default device root
    std::uint16_t port = 8080;          // 0: any free port
    std::string profile;                // for a root made here; empty: the default profile
    std::string listen = "127.0.0.1";   // the address to listen on
    std::optional<std::string> library; // default: the built library
    bool stock = false;                 // the phone without the library
};

// The page's files: the source tree's sim/page/www (compiled in), else
// <command folder>/../share/ombrel/www.
std::string defaultPageFolder();

// 0 once interrupted; 1 when the phone or the server could not start; 2 a bad request.
int runServe(const ServeOptions&, std::ostream& out, std::ostream& err);

} // namespace ombrel::sim
