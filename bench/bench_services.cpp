// Reading the phone's databases at the sizes the side panels must cope with: 10,000 contacts and
// 1,000 playlists, through the runtime classes as the plug-ins reach them, and sorting the
// contacts' list texts with the platform's localised comparison.

#include "tests/support/TempDeviceRoot.h"
#include "platform/foundation/Collation.h"
#include "platform/foundation/Value.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/addressbook/AddressBookClasses.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "platform/services/media/MediaClasses.h"
#include "platform/services/media/MediaLibraryStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using BenchDeviceRoot = ombrel::testing::TempDeviceRoot;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

// Sizes of the address book and media library the benchmarks read.
constexpr int kContacts = 10000;
constexpr int kPlaylists = 1000;
const char* const kDelimiter = "CONTACTSPLIT||71640258||3807||QRV||71640258||CONTACTSPLIT";

// One root for the whole run, filled once.
BenchDeviceRoot& root()
{
    // The lambda runs only on the first call, so the stores are written once. Every later call
    // answers the same root, and the pointer is never freed.
    static BenchDeviceRoot* made = [] {
        auto* r = new BenchDeviceRoot;
        // The classes are registered here, so the benchmarks find them by name after calling
        // root().
        addressbook::registerAddressBookClasses();
        media::registerMediaClasses();
        std::string book = r->path(addressbook::kAddressBookPath), library = r->path(media::kMediaLibraryPath);
        // Both stores sit in folders under the root that must exist before the writers open them.
        std::filesystem::create_directories(std::filesystem::path(book).parent_path());
        std::filesystem::create_directories(std::filesystem::path(library).parent_path());
        // The mixed case and the accented name give the localised case-insensitive sort something
        // to order.
        const char* first[] = { "Ada", "ben", "Cleo", "Dev", "Élodie", "finn", "Gia", "Hal", "Ines", "Jon" };
        const char* last[] = { "Abbott", "Brandt", "cruz", "Dahl", "Eze", "Ford", "Gupta", "Holm", "Ito", "Jansen" };
        auto writer = addressbook::AddressBookWriter::open(book);
        for (int i = 0; i < kContacts; ++i) {
            // Every name is unique: i=123 gives first[3], last[2] and suffix 1, "Dev cruz 1".
            std::string name = std::string(first[i % 10]) + " " + last[(i / 10) % 10] + " " + std::to_string(i / 100);
            // The phone suffix repeats after 9,000 contacts: i=9500 gives 1000+500, "010-1500".
            auto id = writer->addPerson(name, { "+1 (555) 010-" + std::to_string(1000 + i % 9000) }, { "p" + std::to_string(i) + "@example.com" });
            // Contacts 0, 100, …, 9900 are favourites: 100 in all.
            if (i % 100 == 0)
                writer->addFavorite(*id);
        }
        writer->commit();
        auto songs = media::MediaLibraryWriter::open(library);
        std::vector<std::int64_t> ids;
        for (int i = 0; i < 200; ++i)
            ids.push_back(*songs->addSong("Song " + std::to_string(i), "Artist", "Album"));
        // Playlist i starts at song i%100 and holds 1+i%20 songs: i=37 takes songs 37 to 54. The
        // last index reached is at most 119, inside the 200 songs.
        for (int i = 0; i < kPlaylists; ++i)
            songs->addPlaylist("Playlist " + std::to_string(i), std::vector<std::int64_t>(ids.begin() + i % 100, ids.begin() + i % 100 + 1 + i % 20));
        songs->commit();
        return r;
    }();
    return *made;
}

void AllPeople(benchmark::State& state)
{
    // Filled and registered before the class lookup and outside the timed loop.
    root();
    Object* person = runtime::lookUpClass("IMPerson");
    for (auto _ : state) {
        auto people = runtime::send<std::vector<Ref<Object>>>(person, Sel("allPeople"));
        benchmark::DoNotOptimize(people.data());
    }
}
BENCHMARK(AllPeople)->Unit(benchmark::kMillisecond);

void FavouriteEntries(benchmark::State& state)
{
    root();
    // The shared manager is fetched once; only the entries are read in each iteration.
    Object* manager = runtime::send<Object*>(runtime::lookUpClass("ABFavoritesListManager"), Sel("sharedInstance"));
    for (auto _ : state) {
        auto entries = runtime::send<std::vector<Ref<Object>>>(manager, Sel("entries"));
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(FavouriteEntries)->Unit(benchmark::kMillisecond);

std::vector<std::string> records()
{
    std::vector<std::string> out;
    auto people = addressbook::readPeople();
    for (const auto& p : *people)
        out.push_back(p.displayName + kDelimiter + std::to_string(p.recordID));
    return out;
}

void SortRecords(benchmark::State& state)
{
    root();
    // Built once. Each iteration sorts a fresh copy, so every sort starts from the same order, and
    // the copy is timed with it.
    const std::vector<std::string> unsorted = records();
    for (auto _ : state) {
        std::vector<std::string> r = unsorted;
        // The comparison's negative answer means a sorts before b.
        std::sort(r.begin(), r.end(), [](const std::string& a, const std::string& b) { return foundation::localizedCaseInsensitiveCompare(a, b) < 0; });
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(SortRecords)->Unit(benchmark::kMillisecond);

void PlaylistNames(benchmark::State& state)
{
    root();
    Object* query = runtime::lookUpClass("MPMediaQuery");
    for (auto _ : state) {
        // Objects autoreleased by the query are released at the end of each iteration instead of
        // piling up over the run.
        runtime::AutoreleasePool pool;
        Object* playlists = runtime::send<Object*>(query, Sel("playlistsQuery"));
        std::vector<std::string> names;
        for (const auto& p : runtime::send<std::vector<Ref<Object>>>(playlists, Sel("collections")))
            names.push_back(*runtime::send<foundation::Value>(p, Sel("valueForProperty:"), std::string("name")).asString());
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(PlaylistNames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
