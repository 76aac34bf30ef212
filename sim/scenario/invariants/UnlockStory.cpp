/*
 * Folds each trace event, in order, into the UnlockStory flags that the unlock, launch, panel,
 * quick-action and locked-action invariants read. Lock, request, keypad, attempt and unlocked
 * events set and clear whether an unlock is authorised and complete, which application an unlock
 * was for, and which panel or quick action happened since the last request. A restarted
 * SpringBoard wipes that story. fileStamp identifies a file by inode, size and change time so that
 * unchanged files can be skipped. toJson and restore round-trip the whole invariant state, storing
 * a missing optional as JSON null.
 */
#include "sim/scenario/invariants/InvariantState.h"

#include "platform/foundation/DeviceRoot.h"
#include "sim/scenario/Dump.h"

#include <sys/stat.h>

namespace ombrel::sim {

namespace {

// These are the panel actions that invariant 10 guards.
bool isPanelAction(const std::string& name)
{
    return name == "callDialled" || name == "messageComposeShown" || name == "mailComposeShown" || name == "composeFinished"
        || name == "musicPlaying" || name == "actionSheetShown";
}

// These are the quick actions that invariant 12 guards.
bool isQuickAction(const std::string& name)
{
    return name == "torchChanged" || name == "brightnessChanged" || name == "radioChanged" || name == "doNotDisturbRequested"
        || name == "noteSaved" || name == "noteSaveFailed" || name == "socialSheetShown" || name == "socialSheetFinished"
        || name == "springBoardRestarted";
}

} // namespace

bool UnlockStory::runsAsAsked(const host::TraceEvent& e) const
{
    // True only when a successful attempt followed actionAsked and the event's action matches the
    // held one. With no held action it is always false.
    return askedAuthorised && askedAction == e.fields.value("action", std::string());
}

void UnlockStory::absorb(const host::TraceEvent& e, host::Device& device)
{
    // A new lock clears unlock and asked-action progress, but keeps the request, abandoned set and
    // action marks.
    if (e.name == "lockScreenShown") {
        unlockedSinceLock = false;
        authorised = false;
        ranAsAsked = false;
        askedAction.reset();
    } else if (e.name == "actionAsked") {
        // A new ask replaces any earlier one and needs a success of its own.
        askedAction = e.fields.value("action", std::string());
        askedAuthorised = false;
    } else if (e.name == "actionRan") {
        // Only the authorised asked action is consumed here. Any other actionRan leaves the story
        // as it was.
        if (runsAsAsked(e)) {
            // It runs as the unlock it asked for goes on: what it does before `unlocked` is no
            // panel's or quick action's unlock (invariants 10 and 12).
            askedAction.reset();
            askedAuthorised = false;
            // While ranAsAsked holds, panel and quick actions are not recorded, until unlocked or
            // a new lock clears it.
            ranAsAsked = true;
        }
    } else if (isPanelAction(e.name)) {
        // Only the latest panel action is kept.
        if (!ranAsAsked)
            panelActionSinceRequest = e.name;
    } else if (isQuickAction(e.name)) {
        if (!ranAsAsked)
            quickActionSinceRequest = e.name;
        if (e.name == "springBoardRestarted") {
            // The new SpringBoard knows nothing of what the old one was asked.
            authorised = unlockedSinceLock = successSinceRequest = ranAsAsked = askedAuthorised = false;
            askedAction.reset();
            // The restart is itself recorded as a quick action, so an unlocked event before a new
            // unlockRequested breaks invariant 12.
            quickActionSinceRequest = e.name;
            requestApplication.reset();
            abandoned.clear();
            panelActionSinceRequest.reset();
        }
    } else if (e.name == "unlockRequested") {
        // Both marks are cleared even when the branch below is skipped.
        panelActionSinceRequest.reset();
        quickActionSinceRequest.reset();
        // After the right passcode the lock screen animates out and ignores further requests
        // (an action asked first in that moment, say): the unlock stays the one it allowed.
        if (!(successSinceRequest && authorised)) {
            authorised = false;
            successSinceRequest = false;
            nlohmann::ordered_json state = dumpDevice(device)["state"];
            auto pending = state.find("pendingApplication");
            // The pending application comes from the dump's state. If it is absent or not a
            // string, none is recorded.
            requestApplication = pending != state.end() && pending->is_string() ? std::optional(pending->get<std::string>()) : std::nullopt;
        }
    } else if (e.name == "passcodeKeypadShown") {
        authorised = false;
    } else if (e.name == "unlockAttemptFinished") {
        bool success = e.fields.value("success", false);
        // Results accumulate by OR, so a failed attempt after a success does not revoke it.
        authorised = authorised || success;
        successSinceRequest = successSinceRequest || success;
        if (success) {
            // The held action is authorised only if one is held at the moment of success.
            askedAuthorised = askedAction.has_value();
            panelActionSinceRequest.reset();
            quickActionSinceRequest.reset();
        }
    } else if (e.name == "passcodeKeypadHidden") {
        if (!askedAuthorised)
            askedAction.reset(); // dismissed: the held action is dropped
        // For example, an unlock requested for application X whose keypad is hidden before any
        // success puts X in abandoned.
        if (!successSinceRequest && requestApplication)
            abandoned.insert(*requestApplication);
    } else if (e.name == "unlocked") {
        // The authorisation is spent, so the next unlocked event needs another success.
        authorised = false;
        unlockedSinceLock = true;
        ranAsAsked = false;
    } else if (e.name == "applicationLaunched") {
        // A launch removes the application from abandoned.
        abandoned.erase(e.fields.value("bundleID", ""));
    }
}

std::optional<FileStamp> fileStamp(const std::string& devicePath)
{
    auto path = foundation::hostPath(devicePath);
    struct stat info {};
    if (!path || ::stat(path->c_str(), &info) != 0)
        return std::nullopt;
    // The change time is converted to nanoseconds: 5 s and 20 ns give 5000000020. A replaced file
    // differs by inode even at equal size.
    return FileStamp { info.st_ino, info.st_size, std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec };
}

nlohmann::json InvariantState::toJson() const
{
    // An empty optional becomes JSON null, which restore reads back as empty.
    auto optional = [](const std::optional<std::string>& v) { return v ? nlohmann::json(*v) : nlohmann::json(); };
    nlohmann::json j {
        { "authorised", story.authorised },
        { "unlockedSinceLock", story.unlockedSinceLock },
        { "successSinceRequest", story.successSinceRequest },
        { "requestApplication", optional(story.requestApplication) },
        { "abandoned", story.abandoned },
        { "panelAction", optional(story.panelActionSinceRequest) },
        { "quickAction", optional(story.quickActionSinceRequest) },
        { "askedAction", optional(story.askedAction) },
        { "askedAuthorised", story.askedAuthorised },
        { "ranAsAsked", story.ranAsAsked },
        { "rawKeys", rawKeys },
    };
    // Bytes written on purpose may be anything: kept as numbers, as JSON holds only UTF-8 text.
    if (garbage)
        j["garbage"] = std::vector<std::uint8_t>(garbage->begin(), garbage->end());
    return j;
}

void InvariantState::restore(const nlohmann::json& j)
{
    auto optional = [&](const char* key) {
        auto it = j.find(key);
        // A missing or non-string value gives an empty optional.
        return it != j.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
    };
    // Missing keys fall back to false or empty sets.
    story.authorised = j.value("authorised", false);
    story.unlockedSinceLock = j.value("unlockedSinceLock", false);
    story.successSinceRequest = j.value("successSinceRequest", false);
    story.requestApplication = optional("requestApplication");
    story.abandoned = j.value("abandoned", std::set<std::string>());
    story.panelActionSinceRequest = optional("panelAction");
    story.quickActionSinceRequest = optional("quickAction");
    story.askedAction = optional("askedAction");
    story.askedAuthorised = j.value("askedAuthorised", false);
    story.ranAsAsked = j.value("ranAsAsked", false);
    rawKeys = j.value("rawKeys", std::set<std::string>());
    // When the key is absent, garbage keeps its current value.
    if (auto it = j.find("garbage"); it != j.end() && it->is_array()) {
        std::vector<std::uint8_t> bytes = it->get<std::vector<std::uint8_t>>();
        garbage = std::string(bytes.begin(), bytes.end());
    }
}

} // namespace ombrel::sim
