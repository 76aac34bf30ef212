/*
 * Adds to the audit's facts the name of each installed application by identifier, then the address
 * book's people and favourites count and the media library's playlist count, each only when its
 * file exists. The address book is handled first, so if it cannot be read the function returns
 * before the media library is looked at.
 */
#include "prefs/PhoneContents.h"

#include "platform/foundation/DeviceRoot.h"
#include "prefs/InstalledApps.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "platform/services/media/MediaLibraryStore.h"

#include <filesystem>

namespace ombrel::prefs {

namespace {

// A path the device root cannot map counts as missing, and a filesystem error counts as absent
// rather than being thrown.
bool fileExists(const std::string& devicePath)
{
    std::optional<std::string> path = foundation::hostPath(devicePath);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

} // namespace

std::string addPhoneContents(DeviceFacts& facts)
{
    for (const InstalledApp& app : installedApps())
        facts.applicationNames.emplace(app.identifier, app.name);
    if (fileExists(addressbook::kAddressBookPath)) {
        auto people = addressbook::readPeople();
        auto favourites = addressbook::readFavorites();
        if (!people || !favourites)
            return "the address book";
        for (const addressbook::PersonRecord& p : *people)
            facts.people.push_back({ p.phoneNumbers, p.emails });
        facts.favourites = int(favourites->size());
    }
    if (fileExists(media::kMediaLibraryPath)) {
        auto playlists = media::readPlaylists();
        if (!playlists)
            return "the media library";
        facts.playlists = int(playlists->size());
    }
    return {};
}

} // namespace ombrel::prefs
