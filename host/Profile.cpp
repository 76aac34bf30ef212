/*
 * Builds a Profile from the device root. Device.plist gives model, screen size, passcode, badges,
 * feature flags, omitted classes, accounts and cameras, and each .app folder's Info.plist gives an
 * installed application. Every key is optional, and a key of the wrong type is ignored, keeping
 * the default from Profile.h. openDeviceRoot sets the device root before readProfile resolves
 * device paths through hostPath, and unsets it when no profile can be read.
 */
#include "host/Profile.h"
#include <filesystem>
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/PropertyList.h"
#include <algorithm>
#include <cstdint>
#include <limits>

namespace host {

using foundation::Value;

// Linear search in folder order; when two applications share an identifier, the first one wins.
const InstalledApplication* Profile::application(const std::string& bundleIdentifier) const
{
    for (const InstalledApplication& app : applications)
        if (app.bundleIdentifier == bundleIdentifier)
            return &app;
    return nullptr;
}

namespace {

// Gives fallback when the key is missing or not a string; an empty string is returned as it is.
std::string stringOr(const Value& dict, const char* key, std::string fallback)
{
    const Value* v = dict.find(key);
    const std::string* s = v ? v->asString() : nullptr;
    return s ? *s : fallback;
}

// A missing /Applications folder gives an empty list. Only names with at least one character
// before ".app" count, so "Notes.app" falls back to the display name "Notes". Entries without a
// dictionary Info.plist or with an empty identifier are skipped.
std::vector<InstalledApplication> readApplications()
{
    std::vector<InstalledApplication> apps;
    auto folder = foundation::hostPath("/Applications");
    auto names = folder ? foundation::contentsOfDirectory(*folder) : std::nullopt;
    if (!names)
        return apps;
    for (const std::string& name : *names) {
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".app") != 0)
            continue;
        auto info = foundation::readPropertyList(*folder + "/" + name + "/Info.plist");
        if (!info || !info->asDictionary())
            continue;
        std::string identifier = stringOr(*info, "CFBundleIdentifier", "");
        if (identifier.empty())
            continue;
        apps.push_back({ identifier, stringOr(*info, "CFBundleDisplayName", name.substr(0, name.size() - 4)) });
    }
    return apps;
}

} // namespace

std::optional<Profile> readProfile(std::string* error)
{
    auto path = foundation::hostPath("/var/ombrel/Device.plist");
    auto device = path ? foundation::readPropertyList(*path) : std::nullopt;
    if (!device || !device->asDictionary()) {
        if (error)
            *error = "no readable device profile at /var/ombrel/Device.plist";
        return std::nullopt;
    }
    Profile p;
    p.model = stringOr(*device, "Model", "iPhone");
    // The system version from foundation wins; the profile's SystemVersion is used only when that
    // is empty.
    p.systemVersion = foundation::systemVersionString();
    if (p.systemVersion.empty())
        p.systemVersion = stringOr(*device, "SystemVersion", "");
    p.systemVersionNumber = foundation::systemVersionNumber(p.systemVersion);
    // Non-numeric or non-positive sizes keep the 320 by 480 default.
    if (const Value* w = device->find("ScreenWidth"); w && w->isNumber() && w->doubleValue() > 0)
        p.screenWidth = w->doubleValue();
    if (const Value* h = device->find("ScreenHeight"); h && h->isNumber() && h->doubleValue() > 0)
        p.screenHeight = h->doubleValue();
    // An empty Passcode counts as none.
    if (const Value* code = device->find("Passcode"); code && code->asString() && !code->asString()->empty())
        p.passcode = *code->asString();
    if (const Value* sound = device->find("PlayLockSound"); sound && sound->isNumber())
        p.playLockSound = sound->boolValue();
    if (const Value* badges = device->find("Badges"); badges && badges->asDictionary())
        for (const auto& [id, n] : *badges->asDictionary())
            if (n.isNumber())
                // Bounded before it becomes a badge count: a real of any size (or a 64-bit integer)
                // sticks to the ends of int's range instead of wrapping round.
                p.badges[id] = static_cast<int>(std::clamp<std::int64_t>(n.integerValue(), std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max()));
    // A flag is overwritten only by a numeric value: CanSendMail 0 turns mail off, while a string
    // leaves the default on.
    for (auto [key, flag] : { std::pair { "MediaControls", &p.mediaControls }, { "Charging", &p.charging }, { "AndroidLock", &p.androidLock },
             { "CanSendText", &p.canSendText }, { "CanSendMail", &p.canSendMail } })
        if (const Value* v = device->find(key); v && v->isNumber())
            *flag = v->boolValue();
    if (const Value* omit = device->find("OmitClasses"); omit && omit->asArray())
        for (const Value& name : *omit->asArray())
            if (name.asString())
                p.omitClasses.push_back(*name.asString());
    if (const Value* accounts = device->find("Accounts"); accounts && accounts->asArray())
        for (const Value& service : *accounts->asArray())
            if (service.asString())
                p.accounts.push_back(*service.asString());
    if (const Value* cameras = device->find("Cameras"); cameras && cameras->asArray())
        for (const Value& camera : *cameras->asArray()) {
            if (!camera.asDictionary())
                continue;
            const Value* flash = camera.find("HasFlash");
            // Position defaults to back and HasFlash to false; entries that are not dictionaries
            // are skipped.
            p.cameras.push_back({ stringOr(camera, "Position", "back"), flash && flash->isNumber() && flash->boolValue() });
        }
    p.applications = readApplications();
    return p;
}

std::optional<Profile> openDeviceRoot(const std::string& folder, std::string& error)
{
    std::error_code code;
    // An empty name or a path that is not a directory fails before the device root changes; the
    // error_code keeps filesystem errors from throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, code)) {
        error = "no device root folder at '" + folder + "'";
        return std::nullopt;
    }
    // Stored absolute and normalised: "dev/./a/../b" under /tmp becomes "/tmp/dev/b".
    foundation::setDeviceRoot(std::filesystem::absolute(folder, code).lexically_normal().string());
    std::optional<Profile> profile = readProfile(&error);
    // On failure the root goes back to empty, leaving the process without a device root.
    if (!profile)
        foundation::setDeviceRoot("");
    return profile;
}

} // namespace host
