#pragma once
// `ombrel init`: makes a device root from a device profile.

#include <iosfwd>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::sim {

struct InitOptions {
    std::string root;    // host folder; empty means the default device root
    std::string profile; // device profile name
    std::optional<std::string> passcode;
    bool force = false;  // write into a folder that is not a device root
    // Sizes of the address book and the media library to make: the demo's first ones, then
    // generated ones. Without them a fresh device gets the demo and a device being refreshed keeps
    // the files it has.
    std::optional<std::size_t> contacts;
    std::optional<std::size_t> playlists;
    // The social services the device holds an account for ("facebook", "twitter"); none by
    // default, as on a phone nobody has signed in on.
    std::vector<std::string> accounts;
};

inline constexpr std::size_t kMostContacts = 1'000'000;
inline constexpr std::size_t kMostPlaylists = 100'000;

// Answers the exit status: 0 done, 2 refused (bad options, a folder that is not a device root),
// 1 the files could not be written.
int runInit(const InitOptions&, std::ostream& out, std::ostream& err);

} // namespace ombrel::sim
