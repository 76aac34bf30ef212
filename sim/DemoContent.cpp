/*
 * Supplies the address book and media library that a fresh device is filled with. A fixed demo
 * list of contacts and songs lives in function-local statics built on first use.
 * demoContacts(count) and demoLibrary(playlists) cut that demo short or extend it with generated
 * entries, so the larger books used for benchmarks still begin with the demo. Generated contacts
 * and playlists depend only on their index, so the same count always yields the same content.
 */
#include "sim/DemoContent.h"

#include <algorithm>
#include <array>

namespace ombrel::sim {

namespace {

const std::vector<DemoContact>& demo()
{
    // Built once, on first call, and returned by reference. The public functions hand out copies,
    // so callers cannot change the list.
    static const std::vector<DemoContact> contacts = {
        { "Anna Berg", { "+1 (555) 010-7788", "555 010 2233" }, { "anna.berg@example.com" }, true },
        { "anna berg", { "(555) 010-4455" }, {}, false },
        { "Ann", { "555-010-9911" }, { "ann@example.org" }, false },
        { "Anna", {}, { "anna@example.net" }, false },
        { "Bruno Costa", { "+351 21 000 1234" }, { "bruno@example.com", "b.costa@example.org" }, true },
        { "Carla Diaz", { "+34 (91) 000-0000" }, {}, false },
        { "Chen Wei", { "+86 10 0000 1111", "+86 139 0000 2222" }, { "chen.wei@example.cn" }, false },
        { "Dmitri Orlov", {}, {}, false },
        { "Émile Laurent", { "+33 1 00 00 00 00" }, { "emile@example.fr" }, true },
        { "Eric Novak", { "555.010.3344" }, {}, false },
        { "Fatima Haddad", { "+971 4 000 0000" }, { "fatima@example.ae" }, false },
        { "Grace Hopper", {}, { "grace@example.org" }, false },
        { "Hugo Schmidt", { "+49 (30) 0000-0000" }, {}, false },
        { "Ingrid Olsen", { "+47 000 00 000" }, { "ingrid@example.no" }, false },
        { "Jamal Wright", { "555 010 6677;12" }, {}, false },
        { "Kenji Sato", { "+81 3-0000-0000" }, { "kenji@example.jp" }, false },
        { "Lena Fischer", {}, {}, false },
        { "Lucía Romero", { "+34 600 000 000" }, {}, false },
        { "Mom", { "555 010 0001", "555 010 0002" }, { "mom@example.com" }, true },
        { "Nadia Petrova", { "+7 (495) 000-00-00" }, {}, false },
        { "O'Brien, Sean", { "+353 1 000 0000" }, { "sean@example.ie" }, false },
        { "Olga", { "*31#555 010 1212" }, {}, false },
        { "Pizza Place", { "555-0100" }, {}, false },
        { "Priya Nair", { "+91 22 0000 0000" }, { "priya@example.in" }, false },
        { "Quinn", {}, { "quinn@example.com" }, false },
        { "Rafael Souza", { "+55 (11) 0000-0000" }, {}, false },
        // Written by another program: an empty first number, an empty address.
        { "Rosa Klein", { "", "555 010 3030" }, { "rosa@example.com" }, false },
        { "Sara Lind", { "555 010 8899", "555 010 8800" }, {}, false },
        { "SARA LIND", { "555 010 7700" }, {}, false },
        { "Theo Brandt", { "555 010 5050" }, { "", "theo@example.com" }, false },
        { "Tomás Ruiz", {}, {}, false },
        { "Uma Patel", { "+44 20 0000 0000" }, { "uma@example.co.uk" }, false },
        { "Victor Hugo", { "555,010,5566" }, {}, false },
        { "Wen Li", { "+852 0000 0000" }, {}, false },
        { "Xavier", { "555 010 4040" }, { "xavier@example.com" }, false },
        { "Yusuf Demir", { "+90 (212) 000 00 00" }, {}, false },
        { "Zoë Adams", { "+1 555 010 9090" }, { "zoe@example.com" }, false },
        { "zoe adams", {}, { "z.adams@example.com" }, false },
    };
    return contacts;
}

// The 24 first names and 25 last names give 600 distinct generated names before a number suffix is
// needed.
constexpr std::array kFirstNames = { "Ada", "Ben", "Cleo", "Dev", "Ella", "Finn", "Gia", "Hal", "Ines", "Jon",
    "Kai", "Lea", "Milo", "Nia", "Omar", "Pia", "Raj", "Sofia", "Teo", "Vera", "Wim", "Yara", "Zane", "Élodie" };
constexpr std::array kLastNames = { "Abbott", "Brandt", "Cruz", "Dahl", "Eze", "Ford", "Gupta", "Holm", "Ito",
    "Jansen", "Kowalski", "Lopez", "Moreau", "Ng", "Ortiz", "Park", "Quist", "Rossi", "Silva", "Tan", "Ueda",
    "Varga", "Weber", "Young", "Zhou" };

// Contact i of a generated book: every seventh has no number, every fifth an address, every
// hundredth is a favourite; numbers take the demo's spellings in turn.
DemoContact generatedContact(std::size_t i)
{
    DemoContact c;
    // The first name cycles fastest, and the last name advances once every 24 contacts. Contact 40
    // is "Raj Brandt": 40 % 24 = 16 picks Raj, and 40 / 24 = 1 picks Brandt. From contact 600 on,
    // a suffix i / 600 + 1 is added, so contact 650 gets " 2".
    c.name = std::string(kFirstNames[i % kFirstNames.size()]) + " " + kLastNames[(i / kFirstNames.size()) % kLastNames.size()];
    if (i >= kFirstNames.size() * kLastNames.size())
        c.name += " " + std::to_string(i / (kFirstNames.size() * kLastNames.size()) + 1);
    // Adding 1000000 keeps the leading zeros, and substr(1) then drops the leading 1, leaving six
    // digits. Contact 43 gets "000043". It has a number because 43 % 7 = 1, and 43 % 3 = 1 spells
    // it "555 000 043".
    std::string digits = std::to_string(1000000 + i % 9000000).substr(1);
    if (i % 7 != 0) {
        switch (i % 3) {
        case 0: c.numbers.push_back("+1 (555) " + digits.substr(0, 3) + "-" + digits.substr(3)); break;
        case 1: c.numbers.push_back("555 " + digits.substr(0, 3) + " " + digits.substr(3)); break;
        default: c.numbers.push_back("555-" + digits); break;
        }
    }
    if (i % 5 == 0)
        c.emails.push_back("person" + std::to_string(i) + "@example.com");
    c.favourite = i % 100 == 0;
    return c;
}

// Playlists refer to these songs by position, so reordering or removing a song changes every
// playlist that uses its index.
const std::vector<DemoSong>& demoSongs()
{
    static const std::vector<DemoSong> songs = {
        { "Open Road", "The Milestones", "Highway Hours" }, { "Gas Station Coffee", "The Milestones", "Highway Hours" },
        { "Rear View", "The Milestones", "Highway Hours" }, { "Sunrise Mile", "Kestrel", "Early" },
        { "Tempo", "Kestrel", "Early" }, { "Second Wind", "Kestrel", "Early" }, { "Hill Repeats", "Kestrel", "Early" },
        { "Slow Tide", "Mira Sol", "Shoreline" }, { "Driftwood", "Mira Sol", "Shoreline" },
        { "Low Light", "Mira Sol", "Shoreline" }, { "Candles", "The Supper Club", "Late Seating" },
        { "Second Helping", "The Supper Club", "Late Seating" }, { "Nightcap", "The Supper Club", "Late Seating" },
        { "Paper Planes", "Juniper", "Fold" }, { "Origami", "Juniper", "Fold" }, { "Crease", "Juniper", "Fold" },
        { "Static", "Volt Age", "Current" }, { "Ampère", "Volt Age", "Current" }, { "Ground Loop", "Volt Age", "Current" },
        { "Lullaby for Nobody", "Quiet Hours", "Rest" }, { "Blue Hour", "Quiet Hours", "Rest" },
        { "Window Seat", "Quiet Hours", "Rest" },
    };
    return songs;
}

} // namespace

std::vector<DemoContact> demoContacts() { return demo(); }

std::vector<DemoContact> demoContacts(std::size_t count)
{
    const auto& base = demo();
    // min covers counts below the demo's size, and a count of 0 gives an empty book. The loop
    // starts at the demo's size, so generated indexes continue where the demo ends. When count is
    // no larger than the demo, the loop does not run.
    std::vector<DemoContact> out(base.begin(), base.begin() + std::min(count, base.size()));
    out.reserve(count);
    for (std::size_t i = base.size(); i < count; ++i)
        out.push_back(generatedContact(i));
    return out;
}

DemoLibrary demoLibrary()
{
    // Each list holds positions in demoSongs.
    return { demoSongs(),
        {
            { "Road Trip", { 0, 1, 2, 16, 17 } },
            { "Morning Run", { 3, 4, 5, 6, 18 } },
            { "Chill", { 7, 8, 9, 19, 20, 21 } },
            { "Dinner Party", { 10, 11, 12 } },
            { "Road Trip", { 13, 14, 15 } },
            { "Empty", {} },
            { "Favourites", { 0, 4, 8, 12, 16, 20 } },
        } };
}

DemoLibrary demoLibrary(std::size_t playlists)
{
    DemoLibrary library = demoLibrary();
    // With min, resize can only shorten the demo's list here. The loop below adds any further
    // playlists.
    library.playlists.resize(std::min(playlists, library.playlists.size()));
    for (std::size_t i = library.playlists.size(); i < playlists; ++i) {
        // One to twenty songs, starting at a different song each time.
        DemoPlaylist p { "Playlist " + std::to_string(i + 1), {} };
        // Playlist i holds 1 + i % 20 songs, starting at song i and wrapping past the last song.
        // For i = 7, "Playlist 8" holds the 8 songs from index 7 through 14.
        for (std::size_t k = 0; k < 1 + i % 20; ++k)
            p.songs.push_back((i + k) % library.songs.size());
        library.playlists.push_back(std::move(p));
    }
    return library;
}

} // namespace ombrel::sim
