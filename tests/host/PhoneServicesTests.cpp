// The phone's frameworks on the booted device: the music player's plays reach the trace, and a
// profile can leave the framework classes out like SpringBoard's own.
#include "platform/foundation/DeviceRoot.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/media/MediaLibraryStore.h"
#include "tests/host/TestDevice.h"
#include <filesystem>
#include <gtest/gtest.h>

using namespace hosttest;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Writes a media library at the host path behind the device's library path. It holds two songs and
// one playlist, "Road Trip", which contains only the second song.
void writeLibrary()
{
    std::string path = *foundation::hostPath(media::kMediaLibraryPath);
    // The parent directories are created first because the writer opens the file at that exact
    // path.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto writer = media::MediaLibraryWriter::open(path);
    ASSERT_TRUE(writer);
    // addSong yields a result that tests false on failure. Dereferencing b gives the song's entry
    // for the playlist.
    auto a = writer->addSong("One", "", ""), b = writer->addSong("Two", "", "");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(writer->addPlaylist("Road Trip", { *b }));
    ASSERT_TRUE(writer->commit());
}

// Looks up a class by name. The result is null for a class the profile left out, as the
// omitted-classes test relies on.
Object* cls(const char* name) { return runtime::lookUpClass(name); }

TEST(HostPhoneServices, PlayingMusicIsTraced)
{
    TestDevice d;
    // The pool releases the objects returned by the sends below when the test ends.
    runtime::AutoreleasePool pool;
    // The library is written after boot, before any query reads it.
    writeLibrary();
    Object* player = runtime::send<Object*>(cls("MPMusicPlayerController"), Sel("iPodMusicPlayer"));
    Object* playlists = runtime::send<Object*>(cls("MPMediaQuery"), Sel("playlistsQuery"));
    auto collections = runtime::send<std::vector<Ref<Object>>>(playlists, Sel("collections"));
    ASSERT_EQ(collections.size(), 1u);
    runtime::send(player, Sel("setQueueWithItemCollection:"), collections[0].get());
    runtime::send(player, Sel("play"));
    ASSERT_EQ(d.count("musicPlaying"), 1);
    // A playlist queue is traced with the playlist's name and its one song.
    EXPECT_EQ(d.last("musicPlaying")->fields, (nlohmann::json { { "playlist", "Road Trip" }, { "songs", 1 } }));

    runtime::send(player, Sel("setQueueWithQuery:"), runtime::send<Object*>(cls("MPMediaQuery"), Sel("songsQuery")));
    runtime::send(player, Sel("play"));
    ASSERT_EQ(d.count("musicPlaying"), 2);
    // A songs-query queue is traced as allSongs, with both songs in the library.
    EXPECT_EQ(d.last("musicPlaying")->fields, (nlohmann::json { { "allSongs", true }, { "songs", 2 } }));
}

TEST(HostPhoneServices, AProfileCanLeaveFrameworkClassesOut)
{
    TestDevice d({}, options([](auto& o) { o.omitClasses = { "IMPerson", "MPMediaQuery" }; }));
    ASSERT_TRUE(d.booted.ok);
    EXPECT_FALSE(runtime::lookUpClass("IMPerson"));
    EXPECT_FALSE(runtime::lookUpClass("MPMediaQuery"));
    // Classes that were not listed stay present, including MPMusicPlayerController, which sits
    // beside the omitted MPMediaQuery.
    EXPECT_TRUE(runtime::lookUpClass("ABFavoritesListManager"));
    EXPECT_TRUE(runtime::lookUpClass("MPMusicPlayerController"));
    // A message to a class that is not there answers nothing, as the plug-ins rely on.
    EXPECT_TRUE(runtime::send<std::vector<Ref<Object>>>(cls("IMPerson"), Sel("allPeople")).empty());
}

} // namespace
