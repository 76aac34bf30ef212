#include "sim/AuditCommand.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "platform/services/media/MediaLibraryStore.h"
#include "plugins/PluginIdentifiers.h"
#include "settings/SettingsStore.h"
#include "sim/RootFolder.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

namespace ombrel::sim {

using foundation::Value;

namespace {

constexpr const char* kDeviceDescription = "/var/ombrel/Device.plist";
constexpr const char* kSideViews = "/Library/Ombrel/SideViews";

std::optional<Value> readDevicePlist(const std::string& devicePath)
{
    std::optional<std::string> path = foundation::hostPath(devicePath);
    return path ? foundation::readPropertyList(*path) : std::nullopt;
}

bool flag(const Value& description, const char* key, bool absent)
{
    const Value* v = description.find(key);
    return v ? v->boolValue() : absent;
}

// The delivered plug-ins are told by their principal class; a bundle of another plug-in is not
// loaded here, so what it would show is not audited.
std::vector<InstalledPanel> installedPanels()
{
    std::vector<InstalledPanel> panels;
    std::optional<std::string> folder = foundation::hostPath(kSideViews);
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error))
        return panels;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        if (entry.path().extension() != ".bundle")
            continue;
        std::optional<Value> info = foundation::readPropertyList((entry.path() / "Info.plist").string());
        const Value* principal = info ? info->find("NSPrincipalClass") : nullptr;
        const std::string* name = principal ? principal->asString() : nullptr;
        if (name && *name == "ContactsView")
            panels.push_back({ plugins::kContactsIdentifier, PanelKind::Contacts });
        else if (name && *name == "PlaylistsView")
            panels.push_back({ plugins::kPlaylistsIdentifier, PanelKind::Playlists });
    }
    return panels;
}

bool fileExists(const std::string& devicePath)
{
    std::optional<std::string> path = foundation::hostPath(devicePath);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

nlohmann::json entryJson(const AuditEntry& e)
{
    return { { "action", e.action.empty() ? nlohmann::json(nullptr) : nlohmann::json(e.action) }, { "title", e.title },
        { "ways", e.ways }, { "effect", e.effect }, { "offBy", e.offBy },
        { "policy", e.action.empty() ? nlohmann::json(nullptr) : nlohmann::json(policyWord(e.policy)) } };
}

} // namespace

std::optional<DeviceFacts> readDeviceFacts(std::ostream& err)
{
    DeviceFacts facts;
    const Value description = readDevicePlist(kDeviceDescription).value_or(Value::dictionary());
    if (const Value* version = description.find("SystemVersion"); version && version->asString())
        facts.systemVersion = Value::string(*version->asString()).doubleValue();
    facts.passcode = description.find("Passcode") != nullptr;
    facts.everyCameraHasFlash = true;
    if (const Value* cameras = description.find("Cameras"); cameras && cameras->asArray())
        for (const Value& camera : *cameras->asArray()) {
            const bool flash = flag(camera, "HasFlash", false);
            ++facts.cameras;
            facts.anyCameraHasFlash |= flash;
            facts.everyCameraHasFlash &= flash;
        }
    if (const Value* accounts = description.find("Accounts"); accounts && accounts->asArray())
        for (const Value& account : *accounts->asArray()) {
            facts.facebookAccount |= account.asString() && *account.asString() == "facebook";
            facts.twitterAccount |= account.asString() && *account.asString() == "twitter";
        }
    facts.canSendText = flag(description, "CanSendText", true);
    facts.canSendMail = flag(description, "CanSendMail", true);
    facts.panels = installedPanels();
    if (fileExists(addressbook::kAddressBookPath)) {
        auto people = addressbook::readPeople();
        auto favourites = addressbook::readFavorites();
        if (!people || !favourites) {
            err << "ombrel audit: cannot read the address book\n";
            return std::nullopt;
        }
        for (const addressbook::PersonRecord& p : *people)
            facts.people.push_back({ p.phoneNumbers, p.emails });
        facts.favourites = int(favourites->size());
    }
    if (fileExists(media::kMediaLibraryPath)) {
        auto playlists = media::readPlaylists();
        if (!playlists) {
            err << "ombrel audit: cannot read the media library\n";
            return std::nullopt;
        }
        facts.playlists = int(playlists->size());
    }
    return facts;
}

int runAudit(const AuditOptions& options, std::ostream& out, std::ostream& err)
{
    if (!useDeviceRoot(options.root, "audit", err))
        return 2;
    std::optional<DeviceFacts> facts = readDeviceFacts(err);
    if (!facts)
        return 1;
    const std::vector<AuditEntry> entries = strangerAudit(loadSettings(), *facts);
    if (options.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const AuditEntry& e : entries)
            list.push_back(entryJson(e));
        out << nlohmann::json { { "passcode", facts->passcode }, { "entries", list } }.dump(2) << '\n';
        return 0;
    }
    out << "On the locked screen, a person without the passcode" << (facts->passcode ? "" : " (none is set)") << " can reach:\n";
    for (const AuditEntry& e : entries) {
        out << "\n" << e.title << (e.action.empty() ? "" : std::string(" [") + e.action + ", " + policyWord(e.policy) + "]") << '\n';
        for (const std::string& way : e.ways)
            out << "  reached by " << way << '\n';
        out << "  " << e.effect << '\n';
        if (!e.offBy.empty())
            out << "  off with: " << e.offBy << '\n';
    }
    return 0;
}

} // namespace ombrel::sim
