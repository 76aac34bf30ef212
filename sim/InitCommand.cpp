/*
 * Makes or updates a device root on the host from a named device profile. runInit checks the whole
 * request first (profile, passcode, accounts, root folder) and writes nothing before those checks
 * pass. It then sets foundation's device root and writes the system version, the device
 * description and each application's Info.plist through writePlist, which maps device paths to
 * host paths. Next it installs plug-ins and settings panes, fills the address book and media
 * library from the demo content when asked or missing, ensures a Notes store, and lets
 * loadSettings produce the settings file. Most write failures are only collected in `ok`, so every
 * file is still attempted before status 1 is returned.
 */
#include "sim/InitCommand.h"
#include "host/settings/SettingsApp.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "platform/services/media/MediaLibraryStore.h"
#include "platform/services/notes/NotesStore.h"
#include "platform/services/social/Social.h"
#include "settings/SettingsStore.h"
#include "core/PluginScan.h"
#include "sim/DemoContent.h"
#include "sim/DeviceProfiles.h"
#include "sim/PhoneDatabases.h"
#include "sim/PluginInstall.h"
#include "sim/RootFolder.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace ombrel::sim {

using foundation::Value;

namespace {

// These folders are made on every run, a re-init included.
const char* const kEmptyFolders[] = {
    "/var/mobile/Library/Preferences",
    "/Library/Ombrel/SideViews",
    "/var/mobile/Library/Notes",
};

Value systemVersion(const DeviceProfile& profile)
{
    return Value::dictionary({
        {"ProductName", Value::string("iPhone OS")},
        {"ProductVersion", Value::string(profile.systemVersion)},
        {"ProductBuildVersion", Value::string(profile.buildVersion)},
    });
}

// Badges lists only applications with a positive badge. Passcode is present only when one was
// given, while Accounts is always written, as an empty array when there are none.
Value deviceDescription(const DeviceProfile& profile, const InitOptions& options)
{
    Value::Array cameras;
    for (const CameraProfile& camera : profile.cameras) {
        cameras.push_back(Value::dictionary({{"Position", Value::string(camera.position)},
            {"HasFlash", Value::boolean(camera.hasFlash)}}));
    }
    Value::Dictionary badges;
    for (const ApplicationProfile& application : profile.applications) {
        if (application.badge > 0)
            badges.emplace(application.identifier, Value::integer(application.badge));
    }
    Value description = Value::dictionary({
        {"Profile", Value::string(profile.name)},
        {"Model", Value::string(profile.model)},
        {"SystemVersion", Value::string(profile.systemVersion)},
        {"ScreenWidth", Value::integer(profile.screenWidth)},
        {"ScreenHeight", Value::integer(profile.screenHeight)},
        {"Cameras", Value::array(std::move(cameras))},
        {"Badges", Value::dictionary(std::move(badges))},
    });
    if (options.passcode)
        description.set("Passcode", Value::string(*options.passcode));
    Value::Array accounts;
    for (const std::string& service : options.accounts)
        accounts.push_back(Value::string(service));
    description.set("Accounts", Value::array(std::move(accounts)));
    return description;
}

Value applicationInfo(const ApplicationProfile& application)
{
    return Value::dictionary({{"CFBundleIdentifier", Value::string(application.identifier)},
        {"CFBundleDisplayName", Value::string(application.displayName)}});
}

// The services `--accounts` may name: the social framework's service types.
constexpr std::string_view kSocialServices[] = { services::SLServiceTypeFacebook, services::SLServiceTypeTwitter };

bool isPasscode(const std::string& text)
{
    // Between 4 and 16 ASCII digits, so an empty or non-numeric string is rejected.
    return text.size() >= 4 && text.size() <= 16
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A folder the command may make a device root in: missing, empty, already a device root, or any
// folder when forced.
bool mayWriteInto(const std::string& folder, bool force, std::ostream& err)
{
    namespace fs = std::filesystem;
    // The error_code overloads keep the filesystem calls from throwing.
    std::error_code error;
    if (!fs::exists(folder, error))
        return true;
    if (!fs::is_directory(folder, error)) {
        err << "ombrel init: " << folder << " exists and is not a folder\n";
        return false;
    }
    // --force only skips the emptiness test; a path that exists but is not a folder was already
    // refused above.
    if (force || isDeviceRoot(folder) || fs::is_empty(folder, error))
        return true;
    err << "ombrel init: " << folder << " is not empty and is not a device root (no "
        << kDeviceDescriptionPath + 1 << "); use --force to write into it anyway\n";
    return false;
}

std::string accountsText(const std::vector<std::string>& accounts)
{
    // Joins the services with ", ", and an empty list prints as "none".
    std::string text;
    for (const std::string& service : accounts)
        text += (text.empty() ? "" : ", ") + service;
    return text.empty() ? "none" : text;
}

bool writePlist(const std::string& devicePath, const Value& value)
{
    // Fails when the device path has no host path. The parent folder is made first, so a fresh
    // root gets its nested folders.
    auto path = foundation::hostPath(devicePath);
    if (!path)
        return false;
    auto folder = std::filesystem::path(*path).parent_path().string();
    return foundation::createDirectories(folder) && foundation::writePropertyList(*path, value);
}

} // namespace

int runInit(const InitOptions& options, std::ostream& out, std::ostream& err)
{
    const DeviceProfile* profile = findDeviceProfile(options.profile);
    if (!profile) {
        err << "ombrel init: unknown profile \"" << options.profile << "\"; known profiles:";
        for (const DeviceProfile& known : deviceProfiles())
            err << ' ' << known.name;
        err << '\n';
        return 2;
    }
    if (options.passcode && !isPasscode(*options.passcode)) {
        err << "ombrel init: a passcode is 4 to 16 digits\n";
        return 2;
    }
    for (const std::string& service : options.accounts)
        if (std::find(std::begin(kSocialServices), std::end(kSocialServices), service) == std::end(kSocialServices)) {
            err << "ombrel init: unknown account \"" << service << "\"; known accounts: facebook, twitter\n";
            return 2;
        }
    // An empty default root gives status 2 before any folder is touched.
    std::string root = options.root.empty() ? defaultDeviceRoot() : options.root;
    if (root.empty()) {
        err << "ombrel init: no --root given and neither XDG_DATA_HOME nor HOME is set\n";
        return 2;
    }
    // The "/" check runs on the absolute form the folder is turned into here.
    root = absoluteFolder(root);
    if (root == "/") {
        err << "ombrel init: refusing to use / as a device root\n";
        return 2;
    }
    if (!mayWriteInto(root, options.force, err))
        return 2;
    // Checked before anything is written. A folder that becomes a root only through this run
    // therefore reports "Made", and an existing root reports "Updated".
    bool reinit = isDeviceRoot(root);

    if (!foundation::createDirectories(root)) {
        err << "ombrel init: cannot make " << root << '\n';
        return 1;
    }
    // The root is set before any device path below is turned into a host path.
    foundation::setDeviceRoot(root);
    bool ok = true;
    // The write comes first in the expression, so each file is still written after an earlier
    // failure.
    auto put = [&](const std::string& devicePath, const Value& value) { ok = writePlist(devicePath, value) && ok; };
    put("/System/Library/CoreServices/SystemVersion.plist", systemVersion(*profile));
    put(kDeviceDescriptionPath, deviceDescription(*profile, options));
    for (const ApplicationProfile& application : profile->applications)
        put("/Applications/" + std::string(application.folder) + ".app/Info.plist", applicationInfo(application));
    for (const char* folder : kEmptyFolders) {
        auto path = foundation::hostPath(folder);
        ok = path && foundation::createDirectories(*path) && ok;
    }
    std::string pluginError;
    // Panes are installed only when the plug-ins installed. Both share pluginError, and a failure
    // here returns 1 at once instead of being collected in `ok`.
    std::optional<std::vector<std::string>> plugins = installPlugins(defaultPluginsFolder(), pluginError);
    std::optional<std::vector<std::string>> panes = plugins ? installSettingsPanes(defaultPrefsFolder(), pluginError) : std::nullopt;
    if (!plugins || !panes) {
        err << "ombrel init: " << pluginError << '\n';
        return 1;
    }
    // The phone's databases: made when asked for or missing, else the person's own are kept.
    std::string books;
    // A given count always replaces the address book, even when it already exists, and a count of
    // 0 writes an empty one. Without a count, an existing book is left alone.
    if (options.contacts || !foundation::fileExists(addressBookHostPath())) {
        auto contacts = options.contacts ? demoContacts(*options.contacts) : demoContacts();
        std::string why = replaceAddressBook(contacts);
        ok = why.empty() && ok;
        // Favourites are counted from the list handed to replaceAddressBook. A failed write still
        // ends in status 1 below, before this text is printed.
        std::size_t favourites = std::count_if(contacts.begin(), contacts.end(), [](const DemoContact& c) { return c.favourite; });
        books += "  contacts " + std::to_string(contacts.size()) + " people, " + std::to_string(favourites) + " favourites in ";
    } else {
        books += "  contacts kept ";
    }
    books += std::string(addressbook::kAddressBookPath) + "\n";
    if (options.playlists || !foundation::fileExists(mediaLibraryHostPath())) {
        auto library = options.playlists ? demoLibrary(*options.playlists) : demoLibrary();
        std::string why = replaceMediaLibrary(library);
        ok = why.empty() && ok;
        books += "  music    " + std::to_string(library.playlists.size()) + " playlists, " + std::to_string(library.songs.size()) + " songs in ";
    } else {
        books += "  music    kept ";
    }
    books += std::string(media::kMediaLibraryPath) + "\n";
    // The phone has a Notes store from its first boot, empty until a note is saved; one that holds
    // notes (or is damaged) is kept as it is.
    bool hadNotes = foundation::fileExists(foundation::hostPath(notes::kNotesStorePath).value_or(""));
    ok = bool(notes::makeStoreIfMissing()) && ok;
    books += std::string(hadNotes ? "  notes    kept " : "  notes    empty store in ") + notes::kNotesStorePath + "\n";
    // The library's loader writes the settings file of a fresh device, as on the phone.
    Value settings = loadSettings();
    auto settingsPath = foundation::hostPath(kSettingsFilePath);
    bool haveSettings = settingsPath && foundation::fileExists(*settingsPath);
    // One message covers every collected failure, including a settings file that did not appear.
    if (!ok || !haveSettings) {
        err << "ombrel init: could not write every file of the device root " << root << '\n';
        return 1;
    }

    out << (reinit ? "Updated" : "Made") << " device root " << root << '\n'
        << "  profile  " << profile->name << " (" << profile->model << ", system " << profile->systemVersion
        << ", screen " << profile->screenWidth << "x" << profile->screenHeight << ", passcode "
        << (options.passcode ? "set" : "none") << ", accounts " << accountsText(options.accounts) << ")\n"
        << "  wrote    /System/Library/CoreServices/SystemVersion.plist, " << kDeviceDescriptionPath << '\n'
        << "  apps     " << profile->applications.size() << " under /Applications\n"
        << "  folders  ";
    for (const char* folder : kEmptyFolders)
        out << folder << (folder == kEmptyFolders[std::size(kEmptyFolders) - 1] ? "\n" : ", ");
    out << books << "  plug-ins ";
    if (plugins->empty())
        out << "none found beside the command\n";
    for (const std::string& name : *plugins)
        out << name << (&name == &plugins->back() ? " in " + std::string(kSideViewsDirectory) + "\n" : ", ");
    out << "  pane     ";
    if (panes->empty())
        out << "none found beside the command\n";
    for (const std::string& name : *panes)
        out << name << (&name == &panes->back() ? " in " + std::string(host::kPreferenceBundlesDirectory) + "\n" : ", ");
    out << "  settings " << kSettingsFilePath << " (" << settings.count() << " keys)\n";
    return 0;
}

} // namespace ombrel::sim
