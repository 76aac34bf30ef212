#include "sim/AuditCommand.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "plugins/PluginIdentifiers.h"
#include "prefs/PhoneContents.h"
#include "settings/SettingsStore.h"
#include "sim/RootFolder.h"
#include "sim/SettingsDamage.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

namespace ombrel::sim {

using foundation::Value;

namespace {

constexpr const char* kSideViews = "/Library/Ombrel/SideViews";

std::optional<Value> readDevicePlist(const std::string& devicePath)
{
    std::optional<std::string> path = foundation::hostPath(devicePath);
    return path ? foundation::readPropertyList(*path) : std::nullopt;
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
        std::optional<PanelKind> kind = name ? panelKindOfClass(*name) : std::nullopt;
        if (kind)
            panels.push_back({ *kind == PanelKind::Contacts ? plugins::kContactsIdentifier : plugins::kPlaylistsIdentifier, *kind });
    }
    return panels;
}

nlohmann::json entryJson(const AuditEntry& e)
{
    nlohmann::json targets = nlohmann::json::array();
    for (const AuditTarget& t : e.targets)
        targets.push_back({ { "name", t.name }, { "identifier", t.identifier }, { "place", t.place }, { "effect", t.effect } });
    return { { "action", e.action.empty() ? nlohmann::json(nullptr) : nlohmann::json(e.action) }, { "title", e.title },
        { "ways", e.ways }, { "effect", e.effect }, { "offBy", e.offBy },
        { "policy", e.action.empty() ? nlohmann::json(nullptr) : nlohmann::json(policyWord(e.policy)) }, { "targets", targets } };
}

} // namespace

std::optional<DeviceFacts> readDeviceFacts(std::ostream& err)
{
    DeviceFacts facts = deviceFactsFromDescription(readDevicePlist(kDeviceDescriptionPath).value_or(Value::dictionary()));
    facts.panels = installedPanels();
    if (std::string unreadable = prefs::addPhoneContents(facts); !unreadable.empty()) {
        err << "ombrel audit: cannot read " << unreadable << '\n';
        return std::nullopt;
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
    saySettingsResets("ombrel audit", err);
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
        if (e.policy == LockedPolicy::Refuse)
            out << "  refused: does nothing\n";
        else if (e.policy == LockedPolicy::Ask && facts->passcode)
            out << "  asks first: only after the right passcode\n";
        for (const std::string& way : e.ways)
            out << "  reached by " << way << '\n';
        out << "  " << e.effect << '\n';
        for (const AuditTarget& t : e.targets)
            out << "    " << targetText(t) << '\n';
        if (!e.offBy.empty())
            out << "  off with: " << e.offBy << '\n';
    }
    return 0;
}

} // namespace ombrel::sim
