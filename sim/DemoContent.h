#pragma once
// What a fresh device's address book and media library hold: a small demo with the cases worth
// seeing (favourites, names that differ only in case, a name that is a prefix of another, numbers
// written with spaces, brackets and dashes, people without numbers or addresses, an empty first
// number and an empty address, two playlists of one name, an empty playlist), or larger generated
// ones for benchmarks, which start with the demo.

#include <cstddef>
#include <string>
#include <vector>

namespace ombrel::sim {

struct DemoContact {
    std::string name;
    std::vector<std::string> numbers, emails;
    bool favourite = false;
};

struct DemoSong {
    std::string title, artist, album;
};

struct DemoPlaylist {
    std::string name;
    std::vector<std::size_t> songs; // indexes into the songs
};

struct DemoLibrary {
    std::vector<DemoSong> songs;
    std::vector<DemoPlaylist> playlists;
};

// The demo's contacts when count is the demo's size or none is given; otherwise the first `count`
// of the demo followed by generated ones.
std::vector<DemoContact> demoContacts();
std::vector<DemoContact> demoContacts(std::size_t count);
DemoLibrary demoLibrary();
DemoLibrary demoLibrary(std::size_t playlists);

} // namespace ombrel::sim
