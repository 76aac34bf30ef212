// The media library: playlists and songs read back through the runtime classes, and the player.

#include "platform/foundation/Value.h"
#include "platform/services/media/MusicPlayer.h"
#include "tests/services/ServicesFixture.h"

namespace ombrel::testing {
namespace {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

// The query selector, for example "playlistsQuery" or "songsQuery", is sent to the MPMediaQuery
// class, and the query it returns is asked for its collections.
std::vector<Ref<Object>> collections(const char* query)
{
    Object* q = runtime::send<Object*>(runtime::lookUpClass("MPMediaQuery"), Sel(query));
    return runtime::send<std::vector<Ref<Object>>>(q, Sel("collections"));
}

// A name that is not a string, such as the null a song gives, reads as "(none)".
std::string nameOf(Object* collection)
{
    Value name = runtime::send<Value>(collection, Sel("valueForProperty:"), std::string("name"));
    return name.asString() ? *name.asString() : "(none)";
}

// Each Playback the player reports is recorded in played. TearDown installs an empty listener so
// that later tests cannot call into this fixture after it is destroyed.
class MediaTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        media::setPlaybackListener([this](const media::Playback& p) { played.push_back(p); });
    }
    void TearDown() override { media::setPlaybackListener({}); }

    Object* player() { return runtime::send<Object*>(runtime::lookUpClass("MPMusicPlayerController"), Sel("iPodMusicPlayer")); }

    std::vector<media::Playback> played;
};

TEST_F(MediaTest, PlaylistsComeInLibraryOrderWithTheirSongs)
{
    // Each playlist takes the first N songs of a pool of 5. "Road Trip" appears twice with
    // different counts, so the counts show that playlists come back in the order written, neither
    // sorted nor merged by name.
    writeLibrary({ { "Road Trip", 3 }, { "Calm", 0 }, { "Road Trip", 5 } }, 5);
    auto playlists = collections("playlistsQuery");
    ASSERT_EQ(playlists.size(), 3u);
    const std::pair<const char*, std::int64_t> expected[] = { { "Road Trip", 3 }, { "Calm", 0 }, { "Road Trip", 5 } };
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        EXPECT_EQ(nameOf(playlists[i]), expected[i].first);
        EXPECT_EQ(runtime::send<std::int64_t>(playlists[i], Sel("count")), expected[i].second);
    }
    // The first playlist holds songs 1 to 3, so songs[2] is titled "Song 3". A song has a title
    // but no name property.
    auto songs = runtime::send<std::vector<Ref<Object>>>(playlists[0], Sel("items"));
    ASSERT_EQ(songs.size(), 3u);
    EXPECT_EQ(runtime::send<Value>(songs[2], Sel("valueForProperty:"), std::string("title")), Value::string("Song 3"));
    EXPECT_TRUE(runtime::send<Value>(songs[2], Sel("valueForProperty:"), std::string("name")).isNull());
}

TEST_F(MediaTest, TheSongsQueryHasEverySong)
{
    // The pool holds 4 songs and only one is in a playlist, yet the songs query lists all 4 and
    // gives one collection per song.
    writeLibrary({ { "Calm", 1 } }, 4);
    Object* q = runtime::send<Object*>(runtime::lookUpClass("MPMediaQuery"), Sel("songsQuery"));
    EXPECT_EQ(runtime::send<std::vector<Ref<Object>>>(q, Sel("items")).size(), 4u);
    auto perSong = collections("songsQuery");
    ASSERT_EQ(perSong.size(), 4u);
    EXPECT_TRUE(runtime::send<Value>(perSong[0], Sel("valueForProperty:"), std::string("name")).isNull());
}

TEST_F(MediaTest, PlayingTellsTheListenerWhatPlays)
{
    writeLibrary({ { "Road Trip", 3 }, { "Empty", 0 } }, 6);
    Object* p = player();
    ASSERT_EQ(p, player());
    // Before any queue is set, play does not call the listener.
    runtime::send(p, Sel("play")); // nothing queued: nothing plays
    EXPECT_TRUE(played.empty());

    auto playlists = collections("playlistsQuery");
    runtime::send(p, Sel("setQueueWithItemCollection:"), playlists[0].get());
    runtime::send(p, Sel("play"));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].playlist, std::optional<std::string>("Road Trip"));
    EXPECT_FALSE(played[0].allSongs);
    EXPECT_EQ(played[0].songs, 3u);
    EXPECT_EQ(runtime::send<std::int32_t>(p, Sel("playbackState")), 1);

    Object* songs = runtime::send<Object*>(runtime::lookUpClass("MPMediaQuery"), Sel("songsQuery"));
    // A songs query as the queue reports no playlist name, allSongs set and the whole library of 6
    // songs.
    runtime::send(p, Sel("setQueueWithQuery:"), songs);
    runtime::send(p, Sel("play"));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FALSE(played[1].playlist);
    EXPECT_TRUE(played[1].allSongs);
    EXPECT_EQ(played[1].songs, 6u);

    // An empty playlist is still reported to the listener, but playbackState stays 0.
    runtime::send(p, Sel("setQueueWithItemCollection:"), playlists[1].get());
    runtime::send(p, Sel("play"));
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[2].playlist, std::optional<std::string>("Empty"));
    EXPECT_EQ(runtime::send<std::int32_t>(p, Sel("playbackState")), 0); // an empty queue stays silent
}

TEST_F(MediaTest, PlaylistEntriesOfSongsThatAreGoneAreLeftOut)
{
    writeLibrary({ { "Road Trip", 3 } }, 3);
    // The row with item_pid 2 is deleted by a separate connection. Its playlist entry remains, but
    // items skips it rather than leaving a gap, so the second song is "Song 3".
    sql(libraryPath(), "DELETE FROM item WHERE item_pid = 2;");
    auto playlists = collections("playlistsQuery");
    ASSERT_EQ(playlists.size(), 1u);
    auto songs = runtime::send<std::vector<Ref<Object>>>(playlists[0], Sel("items"));
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(runtime::send<Value>(songs[1], Sel("valueForProperty:"), std::string("title")), Value::string("Song 3"));
}

TEST_F(MediaTest, NamesThatAreNotValidUTF8AreRepaired)
{
    // The byte 0xFF is not valid UTF-8 and is read back as the replacement character EF BF BD.
    writeLibrary({ { "Mix \xFF", 1 } }, 1);
    auto playlists = collections("playlistsQuery");
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(nameOf(playlists[0]), "Mix \xEF\xBF\xBD");
}

} // namespace
} // namespace ombrel::testing
