/*
 * Takes the first record readSongs gives as the playing song, or the fixed title, artist and album
 * when nothing is read or no song is listed.
 */
#include "host/lockscreen/NowPlaying.h"
#include "platform/services/media/MediaLibraryStore.h"

namespace host {

NowPlaying nowPlayingSong()
{
    auto songs = media::readSongs();
    if (!songs || songs->empty())
        return { kFallbackTitle, kFallbackArtist, kFallbackAlbum };
    const media::SongRecord& first = songs->front();
    return { first.title, first.artist, first.album };
}

} // namespace host
