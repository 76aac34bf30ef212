/*
 * Builds, once, the list of artwork names the tests expect, each with its two pixel sizes and an
 * ArtworkKind, and turns a name into its SVG path under OMBREL_ARTWORK_DIR. Theme artwork comes
 * four per suffix, application icons one per distinct identifier across every simulated device
 * profile, and then a fixed list of other pieces. trackThemeSuffixes and expectedArtworks return
 * function-local statics, so each list is built on its first call and shared after that.
 */
#include "tests/artwork/ExpectedArtwork.h"

#include "sim/DeviceProfiles.h"

#include <set>

namespace ombrel::test {

const std::vector<std::string>& trackThemeSuffixes()
{
    // Each suffix yields four theme entries in makeExpectedArtworks, so these four suffixes give
    // 16 theme artworks.
    static const std::vector<std::string> suffixes = { "_default", "_black", "_white", "_red" };
    return suffixes;
}

namespace {

std::vector<ExpectedArtwork> makeExpectedArtworks()
{
    std::vector<ExpectedArtwork> out;
    for (const std::string& suffix : trackThemeSuffixes()) {
        out.push_back({ "track" + suffix, 75, 75, ArtworkKind::Theme });
        out.push_back({ "track_thumb" + suffix, 75, 75, ArtworkKind::Theme });
        out.push_back({ "icon_cam" + suffix, 70, 70, ArtworkKind::Theme });
        out.push_back({ "icon_unlock" + suffix, 70, 70, ArtworkKind::Theme });
    }
    std::set<std::string> identifiers;
    for (const sim::DeviceProfile& profile : sim::deviceProfiles()) {
        for (const sim::ApplicationProfile& app : profile.applications) {
            // set::insert reports false in .second for a repeat, so an application listed by
            // several profiles gets one icon, placed where it first appears.
            if (identifiers.insert(app.identifier).second)
                out.push_back({ std::string("AppIcon-") + app.identifier, 57, 57, ArtworkKind::ApplicationIcon });
        }
    }
    const ExpectedArtwork others[] = {
        { "folder_sq", 57, 57, ArtworkKind::Other },
        { "LockBadge", 22, 22, ArtworkKind::Other },
        { "Wallpaper", 320, 480, ArtworkKind::Other },
        { "Wallpaper-568h", 320, 568, ArtworkKind::Other },
        { "LCDBarBackground", 320, 96, ArtworkKind::Other },
        { "LCDBarShadow", 320, 4, ArtworkKind::Other },
        { "LockBarTrack", 320, 96, ArtworkKind::Other },
        { "LockBarKnob", 84, 46, ArtworkKind::Other },
        { "BatteryReflection", 200, 100, ArtworkKind::Other },
        { "SBBadgeBG", 29, 29, ArtworkKind::Other },
        { "IconShadow", 61, 61, ArtworkKind::Other },
        { "FolderIconBackground", 57, 57, ArtworkKind::Other },
        { "StatusBarDefault", 320, 20, ArtworkKind::Other },
        { "AlbumArtwork", 240, 240, ArtworkKind::Other },
        { "AlbumReflection", 240, 60, ArtworkKind::Other },
    };
    // The fixed pieces always come after the theme artwork and the application icons.
    out.insert(out.end(), std::begin(others), std::end(others));
    return out;
}

} // namespace

const std::vector<ExpectedArtwork>& expectedArtworks()
{
    // Function-local static: built on the first call and reused after that.
    static const std::vector<ExpectedArtwork> artworks = makeExpectedArtworks();
    return artworks;
}

std::string artworkPath(const std::string& name)
{
    // For example "track_black" maps to OMBREL_ARTWORK_DIR + "/track_black.svg"; the function does
    // not check that the file exists.
    return std::string(OMBREL_ARTWORK_DIR) + "/" + name + ".svg";
}

} // namespace ombrel::test
