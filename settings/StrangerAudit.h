#pragma once
// What a person who does not know the passcode can do on the locked screen, worked out from the
// settings file and what the phone holds, as the lock screen itself would decide it: the camera
// button, each date-header gesture with the quick action it runs, the side panels with what they
// reveal and start, the row and folder applications (which only ask for the passcode), and whether
// the notifications show. Each entry says which setting turns it off and the allowed-while-locked
// policy it has (`LockedActions.h`). Shared by `ombrel audit` and the settings pane.

#include "platform/foundation/Value.h"
#include "settings/LockedActions.h"
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

// The delivered side-view plug-ins, told apart by what they show.
enum class PanelKind { Contacts, Playlists };

struct InstalledPanel {
    std::string identifier; // as the settings store a side's choice
    PanelKind kind;
};

struct PersonFacts {
    std::vector<std::string> numbers, emails; // in the book's order, empty ones included
};

// What the phone holds, beside the settings file.
struct DeviceFacts {
    double systemVersion = 6.0;
    bool passcode = false;
    int cameras = 0;
    bool everyCameraHasFlash = false; // the torch gesture code "1" needs it
    bool anyCameraHasFlash = false;   // the torch widget toggles those
    bool facebookAccount = false, twitterAccount = false;
    bool canSendText = true, canSendMail = true;
    std::vector<InstalledPanel> panels;
    std::vector<PersonFacts> people;
    int favourites = 0;
    int playlists = 0;
    std::map<std::string, std::string> applicationNames; // installed: identifier -> the name a person knows
};

// One application an entry reaches: which, where it sits, and what letting go on it does.
struct AuditTarget {
    std::string name, identifier;
    std::string place; // "the row", "the folder"
    std::string effect;
};

struct AuditEntry {
    std::string action;            // the policy's action name; empty for what is only shown
    std::string title;             // "Torch"
    std::vector<std::string> ways; // how a person gets there ("tap on the date header")
    std::string effect;            // what it shows or changes
    std::string offBy;             // which setting turns it off
    LockedPolicy policy = LockedPolicy::Allow;
    std::vector<AuditTarget> targets; // each application it reaches, in the lock screen's order
};

// "App Store (com.apple.AppStore), in the row: asks for the passcode, then opens it".
std::string targetText(const AuditTarget&);

// The simulated phone's description, as `ombrel init` writes it.
inline constexpr const char* kDeviceDescriptionPath = "/var/ombrel/Device.plist";

// The facts a device description holds (system version, passcode, cameras and their flashes,
// social accounts, whether texts and mail can be sent); the panels and the phone's contents are the
// caller's to add. Anything missing or of another kind counts as the phone without it.
DeviceFacts deviceFactsFromDescription(const foundation::Value& description);

// The delivered panel a plug-in's principal class names, if it is one.
std::optional<PanelKind> panelKindOfClass(std::string_view principalClass);

std::vector<AuditEntry> strangerAudit(const foundation::Value& settings, const DeviceFacts&);

// The actions of an audit (entries without one left out), in the audit's order.
std::vector<std::string> auditedActions(const std::vector<AuditEntry>&);

} // namespace ombrel
