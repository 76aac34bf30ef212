/*
 * Gives the media library and the system music player to programs as runtime classes.
 * registerMediaClasses builds each class from the C++ instance types below and records it in
 * g_classes, which the methods then use to allocate objects and test kinds. A query holds only its
 * grouping and reads the library file afresh on each collections or items call, turning song and
 * playlist records into item, collection and playlist objects that hold copies of those records.
 * The player keeps whichever queue was set last, and play turns that queue into a Playback report
 * for the listener given to setPlaybackListener.
 */
#include "platform/services/media/MediaClasses.h"
#include "platform/services/media/MediaLibraryStore.h"
#include "platform/services/media/MusicPlayer.h"
#include "platform/foundation/Value.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace media {

namespace {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

// Instance layout of the item class: one copied song record answers every property lookup.
class MediaItem final : public Object {
public:
    SongRecord song;
};

// Base layout shared by the collection and playlist classes, so play and the collection methods
// can read songs through an ItemCollection cast for either one.
class ItemCollection : public Object {
public:
    std::vector<SongRecord> songs;
};

// Adds the container's id and name; its songs are moved in from the playlist record.
class Playlist final : public ItemCollection {
public:
    std::int64_t persistentID = 0;
    std::string name;
};

// The grouping decides only what collections returns; items ignores it.
class MediaQuery final : public Object {
public:
    enum class Grouping { Songs, Playlists };
    Grouping grouping = Grouping::Songs;
};

class MusicPlayer final : public Object {
public:
    // Each setter clears the other field, so play uses the collection when it is set and the query
    // otherwise.
    Ref<Object> queueCollection; // one of the two queues is set
    Ref<Object> queueQuery;
    // Starts at 0 and is changed only by play.
    std::int32_t state = 0;
};

// Filled by registerMediaClasses; a class the filter skipped, or one the runtime already had,
// stays null here, and queryCollections checks these before building playlists or collections.
struct Classes {
    runtime::Class *item = nullptr, *collection = nullptr, *playlist = nullptr, *query = nullptr, *player = nullptr;
};
Classes g_classes;

PlaybackListener& listener()
{
    // Heap-allocated and never deleted, so no destructor runs at exit; an empty function means no
    // listener, which play checks.
    static PlaybackListener* shared = new PlaybackListener; // as long as the process
    return *shared;
}

// Null when allocation fails; itemsOf then leaves that song out rather than storing a null.
Ref<Object> makeItem(const SongRecord& song)
{
    Ref<Object> made = runtime::alloc(g_classes.item);
    if (made)
        static_cast<MediaItem*>(made.get())->song = song;
    return made;
}

// One new item per record, in the records' order, each with its own copy of the song.
std::vector<Ref<Object>> itemsOf(const std::vector<SongRecord>& songs)
{
    std::vector<Ref<Object>> out;
    out.reserve(songs.size());
    for (const SongRecord& song : songs)
        if (Ref<Object> item = makeItem(song))
            out.push_back(std::move(item));
    return out;
}

// MPMediaItem

Value itemValue(Object* self, Sel, std::string property)
{
    // Names are compared exactly; an unknown property gives the default Value.
    const SongRecord& song = static_cast<MediaItem*>(self)->song;
    if (property == "title")
        return Value::string(song.title);
    if (property == "artist")
        return Value::string(song.artist);
    if (property == "albumTitle")
        return Value::string(song.album);
    if (property == "persistentID")
        return Value::integer(song.persistentID);
    return {};
}

// MPMediaItemCollection, MPMediaPlaylist

std::vector<Ref<Object>> collectionItems(Object* self, Sel) { return itemsOf(static_cast<ItemCollection*>(self)->songs); }
// Counts the stored records without building item objects, unlike items.
std::int64_t collectionCount(Object* self, Sel) { return std::int64_t(static_cast<ItemCollection*>(self)->songs.size()); }
Value collectionValue(Object*, Sel, std::string) { return {}; }

Value playlistValue(Object* self, Sel, std::string property)
{
    // Registered only on the playlist class, whose instances have the Playlist layout.
    const Playlist* playlist = static_cast<Playlist*>(self);
    if (property == "name")
        return Value::string(playlist->name);
    if (property == "persistentID")
        return Value::integer(playlist->persistentID);
    return {};
}

// MPMediaQuery

Object* makeQuery(MediaQuery::Grouping grouping)
{
    Ref<Object> made = runtime::alloc(g_classes.query);
    if (!made)
        return nullptr;
    static_cast<MediaQuery*>(made.get())->grouping = grouping;
    // leak hands alloc's reference to autorelease, so the Ref's destructor does not release the
    // new query.
    return runtime::autorelease(made.leak());
}

// Class methods: self is the class and is not used.
Object* playlistsQuery(Object*, Sel) { return makeQuery(MediaQuery::Grouping::Playlists); }
Object* songsQuery(Object*, Sel) { return makeQuery(MediaQuery::Grouping::Songs); }

std::vector<Ref<Object>> queryCollections(Object* self, Sel)
{
    std::vector<Ref<Object>> out;
    // Each playlist record's fields are moved into a new Playlist object, leaving the records
    // emptied.
    if (static_cast<MediaQuery*>(self)->grouping == MediaQuery::Grouping::Playlists) {
        auto playlists = readPlaylists();
        // An unreadable library or an unregistered playlist class gives no collections rather than
        // an error.
        if (!playlists || !g_classes.playlist)
            return out;
        out.reserve(playlists->size());
        for (PlaylistRecord& record : *playlists) {
            Ref<Object> made = runtime::alloc(g_classes.playlist);
            auto* playlist = static_cast<Playlist*>(made.get());
            playlist->persistentID = record.persistentID;
            playlist->name = std::move(record.name);
            playlist->songs = std::move(record.songs);
            out.push_back(std::move(made));
        }
        return out;
    }
    // One single-song collection per song, in the order readSongs returns; a library of three
    // songs gives three collections, each with count 1.
    auto songs = readSongs();
    if (!songs || !g_classes.collection)
        return out;
    out.reserve(songs->size());
    for (SongRecord& song : *songs) {
        Ref<Object> made = runtime::alloc(g_classes.collection);
        static_cast<ItemCollection*>(made.get())->songs.push_back(std::move(song));
        out.push_back(std::move(made));
    }
    return out;
}

// A query's items are every song it matches, whatever its grouping.
std::vector<Ref<Object>> queryItems(Object*, Sel)
{
    auto songs = readSongs();
    // An unreadable library reads as no items.
    return songs ? itemsOf(*songs) : std::vector<Ref<Object>>{};
}

// MPMusicPlayerController

MusicPlayer* player(Object* self) { return static_cast<MusicPlayer*>(self); }

Object* iPodMusicPlayer(Object*, Sel)
{
    // The system-wide player lives as long as the process; what it holds are platform objects,
    // whose classes are never unloaded.
    static Object* shared = runtime::alloc(g_classes.player).leak();
    // Allocated once, on the first call; its reference is leaked so it is never released.
    return shared;
}

void setQueueWithItemCollection(Object* self, Sel, Object* collection)
{
    // Setting one queue drops the other, keeping at most one set.
    player(self)->queueCollection = collection;
    player(self)->queueQuery = nullptr;
}

void setQueueWithQuery(Object* self, Sel, Object* query)
{
    player(self)->queueQuery = query;
    player(self)->queueCollection = nullptr;
}

void play(Object* self, Sel)
{
    MusicPlayer* p = player(self);
    Playback playback;
    // A playlist reports its name; the second test counts songs for any collection-kind object,
    // and the playlist class is built below as a subclass of the collection class, so a playlist
    // of 5 songs reports its name and songs = 5.
    if (Object* collection = p->queueCollection.get()) {
        if (runtime::isKindOfClass(collection, g_classes.playlist))
            playback.playlist = static_cast<Playlist*>(collection)->name;
        if (runtime::isKindOfClass(collection, g_classes.collection))
            playback.songs = static_cast<ItemCollection*>(collection)->songs.size();
    } else if (p->queueQuery) {
        playback.allSongs = true;
        auto songs = readSongs();
        playback.songs = songs ? songs->size() : 0;
    } else {
        return; // nothing queued: nothing plays
    }
    // An empty queue is asked to play but stays silent.
    p->state = playback.songs > 0 ? 1 : 0;
    // The state changes whether or not a listener is set; only the report needs one.
    if (listener())
        listener()(playback);
}

std::int32_t playbackState(Object* self, Sel) { return player(self)->state; }

} // namespace

// Replaces the listener for every later play; an empty function turns reports off.
void setPlaybackListener(PlaybackListener l) { listener() = std::move(l); }

void registerMediaClasses(const std::function<bool(std::string_view)>& wanted)
{
    // A class is built only when the filter accepts it (an empty filter accepts all) and the
    // runtime has no class by that name, so a second call builds nothing and leaves g_classes as
    // it was.
    auto want = [&](const char* name) { return (!wanted || wanted(name)) && !runtime::lookUpClass(name); };
    if (want("MPMediaItem"))
        g_classes.item = runtime::ClassBuilder("MPMediaItem", "NSObject")
                             .instancesOf<MediaItem>()
                             .method("valueForProperty:", &itemValue)
                             .registerClass();
    if (want("MPMediaItemCollection"))
        g_classes.collection = runtime::ClassBuilder("MPMediaItemCollection", "NSObject")
                                   .instancesOf<ItemCollection>()
                                   .method("items", &collectionItems)
                                   .method("count", &collectionCount)
                                   .method("valueForProperty:", &collectionValue)
                                   .registerClass();
    // A playlist is a collection: without the collection class there is none.
    if (g_classes.collection && want("MPMediaPlaylist"))
        g_classes.playlist = runtime::ClassBuilder("MPMediaPlaylist", "MPMediaItemCollection")
                                 .instancesOf<Playlist>()
                                 .method("valueForProperty:", &playlistValue)
                                 .registerClass();
    if (want("MPMediaQuery"))
        g_classes.query = runtime::ClassBuilder("MPMediaQuery", "NSObject")
                              .instancesOf<MediaQuery>()
                              .classMethod("playlistsQuery", &playlistsQuery)
                              .classMethod("songsQuery", &songsQuery)
                              .method("collections", &queryCollections)
                              .method("items", &queryItems)
                              .registerClass();
    if (want("MPMusicPlayerController"))
        g_classes.player = runtime::ClassBuilder("MPMusicPlayerController", "NSObject")
                               .instancesOf<MusicPlayer>()
                               .classMethod("iPodMusicPlayer", &iPodMusicPlayer)
                               .method("setQueueWithItemCollection:", &setQueueWithItemCollection)
                               .method("setQueueWithQuery:", &setQueueWithQuery)
                               .method("play", &play)
                               .method("playbackState", &playbackState)
                               .registerClass();
}

} // namespace media
