#include "sim/scenario/Invariants.h"
#include "platform/services/notes/NotesStore.h"
#include "core/SystemNames.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/Window.h"
#include "settings/DefaultSettings.h"
#include "settings/LockedActions.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "sim/scenario/Dump.h"
#include "sim/scenario/OnScreen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace ombrel::sim {

using foundation::Value;

namespace {

constexpr std::int32_t kThumbTag = 400, kUnlockTag = 2;

Violation broken(int invariant, std::string what) { return { invariant, std::move(what) }; }

// The lock views on screen, each with the class of the window it is in.
void findLockViews(uikit::View& view, const std::string& window, std::vector<std::pair<uikit::View*, std::string>>& found)
{
    for (const auto& sub : view.subviews()) {
        if (sub->className() == ombrel::kLockViewClassName)
            found.emplace_back(sub.get(), window);
        findLockViews(*sub, window, found);
    }
}

std::vector<std::pair<uikit::View*, std::string>> lockViews(const host::Device& device)
{
    std::vector<std::pair<uikit::View*, std::string>> found;
    for (uikit::Window* window : device.windows())
        findLockViews(*window, window->className(), found);
    return found;
}


// A finger's drag: down, moves a frame apart, held a moment over the end (an icon reached from
// another one is selected at the second update over it), up.
void drag(host::Device& device, quartz::Point from, quartz::Point to)
{
    constexpr double kFrame = 1.0 / 60;
    constexpr int kMoves = 10, kHeld = 3;
    device.touchDown(from.x, from.y);
    for (int i = 1; i <= kMoves + kHeld; ++i) {
        device.wait(kFrame);
        double f = std::min(1.0, double(i) / kMoves);
        device.touchMove(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    }
    device.wait(kFrame);
    device.touchUp(to.x, to.y);
    device.wait(1);
}

std::string pointText(quartz::Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

bool field(const nlohmann::ordered_json& object, const char* key)
{
    auto at = object.find(key);
    return at != object.end() && at->is_boolean() && at->get<bool>();
}

// The quick actions' brightness panel: the one slider the lock screen shows.
bool brightnessPanelShown(const host::Device& device) { return !screenFramesOfClass(device, "UISlider").empty(); }

void tap(host::Device& device, quartz::Point at)
{
    device.touchDown(at.x, at.y);
    device.wait(1.0 / 60);
    device.touchUp(at.x, at.y);
    device.wait(1);
}

// What a person does before unlocking a phone that shows a sheet or a panel: the sheet cancelled,
// a quick note or compose sheet lying over everything cancelled, the panel closed by a tap beside
// it (a tap releases the panel the finger last held: a panel left part-way in opens fully first,
// so a second tap may be needed), a quick note or compose sheet under it cancelled, then a
// brightness panel taken away by a tap above it. What lies on top goes first: a side panel showing
// takes the touches on a note under it, and a compose sheet opened from the panel's own contacts
// covers the panel and takes the taps beside it.
void clearSheetsAndPanels(host::Device& device)
{
    auto cancelOnTop = [&device](std::optional<quartz::Point> cancel) {
        if (!cancel || !touchReachesButton(device, *cancel, "Cancel"))
            return false;
        tap(device, *cancel);
        return true;
    };
    for (int tries = 0; tries < 6; ++tries) {
        std::vector<std::string> titles = sheetButtonTitles(device);
        if (!titles.empty()) {
            auto it = std::find(titles.begin(), titles.end(), "Cancel");
            if (auto at = sheetButtonPoint(device, it != titles.end() ? *it : titles.back()))
                tap(device, *at);
            continue;
        }
        if (cancelOnTop(composeButtonPoint(device, "Cancel")) || cancelOnTop(navigationButtonPoint(device, "Cancel")))
            continue;
        std::vector<SidePanel> showing = sidePanels(device);
        std::erase_if(showing, [](const SidePanel& p) { return !p.showing(); });
        if (!showing.empty()) {
            const SidePanel& p = showing.front();
            const double H = device.state().screenHeight;
            const double beside = p.left ? (p.frame.size.width + p.lockViewWidth) / 2 : (p.lockViewWidth - p.frame.size.width) / 2;
            tap(device, { quartz::Float(beside), quartz::Float(H / 2) });
            continue;
        }
        // A quick note open over the lock screen is cancelled, as a person would put it away.
        if (auto cancel = navigationButtonPoint(device, "Cancel")) {
            tap(device, *cancel);
            continue;
        }
        if (auto cancel = composeButtonPoint(device, "Cancel")) {
            tap(device, *cancel);
            continue;
        }
        // A tap above a brightness panel takes it away, gone once it has slid out.
        if (brightnessPanelShown(device)) {
            tap(device, { quartz::Float(device.state().screenWidth / 2), quartz::Float(device.state().screenHeight / 2) });
            device.wait(0.5);
            continue;
        }
        return;
    }
}

} // namespace

std::vector<SidePanel> sidePanels(const host::Device& device)
{
    std::vector<SidePanel> found;
    using SideViewsFunction = const char* (*)();
    auto function = reinterpret_cast<SideViewsFunction>(device.librarySymbol("ombrelSideViewsJSON"));
    const char* text = function ? function() : nullptr;
    nlohmann::ordered_json sides = text ? nlohmann::ordered_json::parse(text, nullptr, false) : nlohmann::ordered_json();
    if (!text) // a library without the short form (a stand-in) may still report them in its state
        if (auto state = libraryState(device))
            sides = (*state)["sideViews"];
    if (!sides.is_object() || !sides["width"].is_number())
        return found;
    for (const char* side : { "left", "right" }) {
        const nlohmann::ordered_json& p = sides[side];
        if (!p.is_object() || !p["class"].is_string() || !p["frame"].is_array() || p["frame"].size() != 4)
            continue;
        const nlohmann::ordered_json& f = p["frame"];
        found.push_back({ std::string(side) == "left", p["class"].get<std::string>(),
            { { f[0].get<float>(), f[1].get<float>() }, { f[2].get<float>(), f[3].get<float>() } }, sides["width"].get<double>() });
    }
    return found;
}

std::vector<uikit::View*> lockViewSubviews(const host::Device& device, std::int32_t tag)
{
    std::vector<uikit::View*> found;
    auto views = lockViews(device);
    if (!views.empty())
        for (const auto& sub : views.front().first->subviews())
            if (sub->tag() == tag)
                found.push_back(sub.get());
    return found;
}

const char* invariantName(int invariant)
{
    static const char* const names[] = { "?", "passcode", "launch", "crash", "settled", "settings", "relocked", "leaks",
        "unlockable", "parked", "panel actions", "restarted", "quick actions", "quick note", "notes store", "status bar", "locked actions", "lock badge" };
    return invariant >= 1 && invariant <= kInvariantCount ? names[invariant] : names[0];
}

std::string violationText(const Violation& v)
{
    return "invariant " + std::to_string(v.invariant) + " (" + invariantName(v.invariant) + "): " + v.what;
}

InvariantChecker::InvariantChecker()
{
    if (auto path = foundation::hostPath("/var/ombrel/Device.plist"))
        if (auto description = foundation::readPropertyList(*path))
            if (const Value* code = description->find("Passcode"))
                m_passcode = code->asString() ? *code->asString() : std::string();
    if (const char* inject = std::getenv("OMBREL_FUZZ_INJECT"))
        m_inject = inject;
}

std::optional<Violation> InvariantChecker::injected(const host::TraceEvent& event) const
{
    auto colon = m_inject.find(':');
    if (colon == std::string::npos || m_inject.substr(colon + 1) != event.name)
        return std::nullopt;
    std::string what = m_inject.substr(0, colon);
    if (what == "crash")
        std::abort();
    int invariant = 0;
    std::from_chars(what.data(), what.data() + what.size(), invariant);
    if (invariant < 1 || invariant > kInvariantCount)
        return std::nullopt;
    return broken(invariant, "injected failure after " + event.name + " (OMBREL_FUZZ_INJECT)");
}

std::optional<Violation> InvariantChecker::afterStep(host::Device& device)
{
    if (auto v = scanTrace(device))
        return v;
    if (auto shown = m_noteWatch.afterStep(device))
        return broken(13, *shown);
    if (auto v = checkNotesStore())
        return v;
    if (auto v = checkStatusBarRestored(device))
        return v;
    if (auto v = checkLockBadge(device))
        return v;
    return checkSettingsFile();
}

std::optional<Violation> InvariantChecker::checkLockBadge(const host::Device& device)
{
    constexpr std::int32_t kLockBadgeTag = 700;
    std::vector<uikit::View*> badges = lockViewSubviews(device, kLockBadgeTag);
    if (badges.empty())
        return std::nullopt;
    if (badges.size() > 1)
        return broken(17, std::to_string(badges.size()) + " lock badges show at once");
    if (!m_passcode)
        return broken(17, "a lock badge shows on a phone without a passcode");
    nlohmann::ordered_json dumped = dumpDevice(device);
    const nlohmann::ordered_json& fields = dumped["lockView"];
    if (!fields.is_object() || !field(fields, "isTracking") || !field(fields, "isIconSelected"))
        return broken(17, "a lock badge shows with no icon held under the thumb");
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::checkStatusBarRestored(const host::Device& device)
{
    const host::DeviceState state = device.state();
    if (state.locked || state.springBoardKilled || !state.statusBar)
        return std::nullopt;
    const host::StatusBarLook& bar = *state.statusBar;
    std::string wrong;
    if (bar.style != 0)
        wrong += " style " + std::to_string(bar.style);
    if (bar.frame.y != 0)
        wrong += " at y " + std::to_string(bar.frame.y);
    if (bar.hidden)
        wrong += " hidden";
    if (bar.backgroundAlpha != 1)
        wrong += " background alpha " + std::to_string(bar.backgroundAlpha);
    if (bar.backgroundColor)
        wrong += " coloured";
    if (wrong.empty())
        return std::nullopt;
    return broken(15, "unlocked, the status bar is not the stock one:" + wrong);
}

std::optional<Violation> InvariantChecker::checkNotesStore()
{
    // Read again only when the file has changed since it was last found whole: a step rarely
    // writes a note, and an integrity check after every step would dominate a campaign.
    auto path = foundation::hostPath(notes::kNotesStorePath);
    struct stat info {};
    if (path && ::stat(path->c_str(), &info) == 0) {
        FileStamp stamp { info.st_ino, info.st_size, std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec };
        if (m_checkedNotes == stamp)
            return std::nullopt;
        if (auto torn = notesStoreWhole())
            return broken(14, *torn);
        m_checkedNotes = stamp;
        return std::nullopt;
    }
    m_checkedNotes.reset();
    if (auto torn = notesStoreWhole())
        return broken(14, *torn);
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::scanTrace(host::Device& device)
{
    std::vector<host::TraceEvent> trace = device.trace();
    for (; m_seen < trace.size(); ++m_seen) {
        const host::TraceEvent& e = trace[m_seen];
        std::string at = " (event " + std::to_string(m_seen) + ", t=" + std::to_string(e.t) + ")";
        if (e.name == "springBoardCrashed") {
            return broken(3, "SpringBoard crashed on an uncaught exception: " + e.fields.value("name", std::string("?")) + ": "
                    + e.fields.value("reason", std::string()) + at);
        } else if (e.name == "lockScreenShown") {
            m_unlockedSinceLock = false;
            m_authorised = false;
            m_ranAsAsked = false;
            m_askedAction.reset();
        } else if (e.name == "actionAsked") {
            m_askedAction = e.fields.value("action", std::string());
            m_askedAuthorised = false;
        } else if (e.name == "actionRan") {
            if (auto v = checkLockedAction(e, at))
                return v;
        } else if (e.name == "callDialled" || e.name == "messageComposeShown" || e.name == "mailComposeShown"
            || e.name == "composeFinished" || e.name == "musicPlaying" || e.name == "actionSheetShown") {
            if (!m_ranAsAsked)
                m_panelActionSinceRequest = e.name;
        } else if (e.name == "torchChanged" || e.name == "brightnessChanged" || e.name == "radioChanged"
            || e.name == "doNotDisturbRequested" || e.name == "noteSaved" || e.name == "noteSaveFailed"
            || e.name == "socialSheetShown" || e.name == "socialSheetFinished" || e.name == "springBoardRestarted") {
            if (!m_ranAsAsked)
                m_quickActionSinceRequest = e.name;
            if (e.name == "springBoardRestarted") {
                // The new SpringBoard knows nothing of what the old one was asked.
                m_authorised = m_unlockedSinceLock = m_successSinceRequest = m_ranAsAsked = m_askedAuthorised = false;
                m_askedAction.reset();
                m_quickActionSinceRequest = e.name;
                m_requestApplication.reset();
                m_abandoned.clear();
                m_panelActionSinceRequest.reset();
            }
        } else if (e.name == "unlockRequested") {
            m_panelActionSinceRequest.reset();
            m_quickActionSinceRequest.reset();
            // After the right passcode the lock screen animates out and ignores further requests
            // (an action asked first in that moment, say): the unlock stays the one it allowed.
            if (!(m_successSinceRequest && m_authorised)) {
                m_authorised = false;
                m_successSinceRequest = false;
                nlohmann::ordered_json state = dumpDevice(device)["state"];
                auto pending = state.find("pendingApplication");
                m_requestApplication = pending != state.end() && pending->is_string() ? std::optional(pending->get<std::string>()) : std::nullopt;
            }
        } else if (e.name == "passcodeKeypadShown") {
            m_authorised = false;
        } else if (e.name == "unlockAttemptFinished") {
            bool success = e.fields.value("success", false);
            m_authorised = m_authorised || success;
            m_successSinceRequest = m_successSinceRequest || success;
            if (success) {
                m_askedAuthorised = m_askedAction.has_value();
                m_panelActionSinceRequest.reset();
                m_quickActionSinceRequest.reset();
            }
        } else if (e.name == "passcodeKeypadHidden") {
            if (!m_askedAuthorised)
                m_askedAction.reset(); // dismissed: the held action is dropped
            if (!m_successSinceRequest && m_requestApplication)
                m_abandoned.insert(*m_requestApplication);
        } else if (e.name == "unlocked") {
            if (m_passcode && !m_authorised)
                return broken(1, "unlocked without a right passcode for the outstanding unlock request" + at);
            if (m_panelActionSinceRequest)
                return broken(10, "unlocked after " + *m_panelActionSinceRequest + " with no unlock asked for since" + at);
            if (m_quickActionSinceRequest)
                return broken(12, "unlocked after " + *m_quickActionSinceRequest + " with no unlock asked for since" + at);
            m_authorised = false;
            m_unlockedSinceLock = true;
            m_ranAsAsked = false;
        } else if (e.name == "applicationLaunched") {
            std::string id = e.fields.value("bundleID", "");
            if (!m_unlockedSinceLock)
                return broken(2, id + " launched before the phone unlocked" + at);
            if (m_abandoned.count(id) && m_requestApplication != id)
                return broken(2, id + " launched, chosen by an unlock that was abandoned" + at);
            m_abandoned.erase(id);
        }
        if (!m_inject.empty())
            if (auto v = injected(e))
                return v;
    }
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::checkLockedAction(const host::TraceEvent& e, const std::string& at)
{
    const std::string action = e.fields.value("action", std::string());
    const bool asked = m_askedAuthorised && m_askedAction == action;
    if (asked) {
        // It runs as the unlock it asked for goes on: what it does before `unlocked` is no
        // panel's or quick action's unlock (invariants 10 and 12).
        m_askedAction.reset();
        m_askedAuthorised = false;
        m_ranAsAsked = true;
        return std::nullopt;
    }
    // The policy as the file holds it now: no step both changes the file and runs an action.
    std::optional<Value> settings;
    if (auto path = foundation::hostPath(kSettingsFilePath))
        settings = foundation::readPropertyList(*path);
    const LockedPolicy policy = appliedPolicy(lockedPolicy(settings.value_or(Value::dictionary()), action), action);
    if (policy == LockedPolicy::Refuse)
        return broken(16, action + " ran while its policy refuses it" + at);
    if (policy == LockedPolicy::Ask && m_passcode)
        return broken(16, action + " ran before the right passcode while its policy asks first" + at);
    return std::nullopt;
}

void InvariantChecker::settingsGarbled(std::string bytes)
{
    m_garbage = std::move(bytes);
    m_rawKeys.clear(); // whatever comes next is written whole by the system
    m_checkedFile.reset();
}

void InvariantChecker::settingWrittenRaw(const std::string& key)
{
    m_rawKeys.insert(key);
    m_checkedFile.reset();
}

std::optional<Violation> InvariantChecker::checkSettingsFile()
{
    auto path = foundation::hostPath(kSettingsFilePath);
    struct stat info {};
    if (!path || ::stat(path->c_str(), &info) != 0)
        return std::nullopt;
    FileStamp stamp { info.st_ino, info.st_size, std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec };
    if (m_checkedFile == stamp)
        return std::nullopt; // the same file as last time, checked already
    std::ifstream in(*path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (m_garbage) {
        if (bytes == *m_garbage)
            return std::nullopt;
        m_garbage.reset(); // something else has replaced what the step wrote
    }
    m_checkedFile = stamp;
    std::optional<Value> settings = foundation::parsePropertyList(bytes);
    if (!settings || settings->kind() != Value::Kind::Dictionary)
        return broken(5, "the settings file (" + std::to_string(bytes.size()) + " bytes) is not a property-list dictionary");
    for (const auto& [key, value] : *settings->asDictionary()) {
        Value::Kind kind = defaultSettingKind(key);
        if (isAppSlotKey(key) && kind == Value::Kind::Null)
            kind = Value::Kind::String;
        if (kind == Value::Kind::Null || m_rawKeys.count(key) || value.kind() == kind)
            continue;
        return broken(5, std::string("the settings file holds ") + key + " as " + Value::kindName(value.kind()) + ", not "
                + Value::kindName(kind));
    }
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::checkSettled(host::Device& device)
{
    auto views = lockViews(device);
    if (views.empty())
        return std::nullopt;
    nlohmann::ordered_json dumped = dumpDevice(device);
    const nlohmann::ordered_json& fields = dumped["lockView"];
    if (!fields.is_object())
        return std::nullopt;
    if (field(fields, "isTracking"))
        return broken(4, "the lock view is still tracking with the finger up and the animations over");
    host::DeviceState state = device.state();
    if (!state.locked || state.cameraShowing || state.passcodeKeypadShown || state.asleep
        || field(dumped["state"], "unlockInProgress") || field(fields, "deviceShouldUnlock"))
        return std::nullopt; // it is not meant to take touches now (or a touch only wakes the screen)
    // A panel showing takes the next touch anywhere (it closes the panel), and so does the
    // brightness panel (its slider on screen) until it has slid out; a sheet takes them all, and so
    // does a quick note's card with its keyboard over the thumb.
    std::vector<SidePanel> panels = sidePanels(device);
    if (sheetOnScreen(device) || brightnessPanelShown(device) || !navigationButtonTitles(device).empty()
        || std::any_of(panels.begin(), panels.end(), [](const SidePanel& p) { return p.showing(); }))
        return std::nullopt;
    // A thumb hidden while the stock slider is in charge still starts tracking where it rests.
    std::vector<uikit::View*> thumbs = lockViewSubviews(device, kThumbTag);
    uikit::View* thumb = thumbs.empty() ? nullptr : thumbs.front();
    if (!thumb)
        return broken(4, "the lock view has no thumb");
    quartz::Point c = thumb->center();
    if (!std::isfinite(c.x) || !std::isfinite(c.y))
        return broken(4, "the thumb rests at no finite point");
    device.touchDown(c.x, c.y);
    bool tracking = field(dumpDevice(device)["lockView"], "isTracking");
    device.touchCancel(c.x, c.y);
    device.wait(1);
    if (!tracking)
        return broken(4, "a touch on the thumb at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") did not start tracking");
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::checkUnlockable(host::Device& device)
{
    // The plain lock screen, as a person finds it after putting the phone away and taking it out.
    if (device.state().cameraShowing)
        device.closeCamera();
    if (device.state().passcodeKeypadShown)
        device.dismissKeypad();
    device.setAssistantShowing(false); // the home button sends the assistant away
    if (!device.state().locked)
        device.lock();
    device.wait(1);
    host::DeviceState state = device.state();
    if (state.asleep) { // the first touch on a dark screen only wakes it
        device.touchDown(state.screenWidth / 2, state.screenHeight / 2);
        device.touchUp(state.screenWidth / 2, state.screenHeight / 2);
        device.wait(0.5);
    }
    clearSheetsAndPanels(device);
    if (!device.state().locked)
        return broken(8, "the phone did not lock");
    std::vector<uikit::View*> thumbs = lockViewSubviews(device, kThumbTag);
    std::vector<uikit::View*> unlocks = lockViewSubviews(device, kUnlockTag);
    std::string how;
    if (thumbs.empty() || thumbs.front()->isHidden()) {
        // The stock slider bar in charge: its knob (x 21 to 103, 48 points above the bottom) taken
        // by its right part and slid to the end.
        const quartz::Float y = quartz::Float(state.screenHeight - 48);
        drag(device, { 90, y }, { quartz::Float(state.screenWidth - 10), y });
        how = "the stock knob slid from (90, " + std::to_string(y) + ") to the end";
    } else {
        if (unlocks.empty())
            return broken(8, "the lock view shows a thumb but no unlock button");
        const nlohmann::ordered_json rest = dumpDevice(device)["lockView"]["trackCenter"];
        if (!rest.is_array() || rest.size() != 2 || !rest[0].is_number() || !rest[1].is_number())
            return broken(8, "the lock view has no thumb rest centre");
        quartz::Point from { rest[0].get<float>(), rest[1].get<float>() };
        quartz::Point to = unlocks.front()->center();
        drag(device, from, to);
        how = "a drag from the thumb's rest centre " + pointText(from) + " onto the unlock button " + pointText(to);
    }
    if (device.state().passcodeKeypadShown && m_passcode) {
        device.enterPasscode(*m_passcode);
        device.wait(1);
    }
    if (device.state().locked)
        return broken(8, how + " left the phone locked");
    return std::nullopt;
}

// Locked, with one lock view in the alert window (none with the master switch off, as the library
// reads it when the lock screen comes); otherwise what is wrong, after `how` ended.
static std::optional<std::string> lockedWithOneLockView(const host::Device& device, const std::string& how)
{
    if (!device.state().locked)
        return how + " did not end locked";
    const std::size_t expected = settingBool(loadSettings(), "enabled") ? 1 : 0;
    auto views = lockViews(device);
    if (views.size() != expected)
        return how + " ended with " + std::to_string(views.size()) + " lock views (enabled " + (expected ? "on" : "off") + ")";
    if (expected && views.front().second != "SBAlertWindow")
        return "the lock view is in a " + views.front().second + ", not the alert window";
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::checkRelocked(const host::Device& device)
{
    if (auto wrong = lockedWithOneLockView(device, "lock, unlock, lock"))
        return broken(6, *wrong);
    return checkParked(device);
}

std::optional<Violation> InvariantChecker::checkRestarted(const host::Device& device)
{
    if (auto wrong = lockedWithOneLockView(device, "the restart of SpringBoard"))
        return broken(11, *wrong);
    return std::nullopt;
}

nlohmann::json InvariantChecker::state() const
{
    auto optional = [](const std::optional<std::string>& v) { return v ? nlohmann::json(*v) : nlohmann::json(); };
    nlohmann::json j {
        { "seen", m_seen },
        { "authorised", m_authorised },
        { "unlockedSinceLock", m_unlockedSinceLock },
        { "successSinceRequest", m_successSinceRequest },
        { "requestApplication", optional(m_requestApplication) },
        { "abandoned", m_abandoned },
        { "panelAction", optional(m_panelActionSinceRequest) },
        { "quickAction", optional(m_quickActionSinceRequest) },
        { "askedAction", optional(m_askedAction) },
        { "askedAuthorised", m_askedAuthorised },
        { "ranAsAsked", m_ranAsAsked },
        { "rawKeys", m_rawKeys },
    };
    // Bytes written on purpose may be anything: kept as numbers, as JSON holds only UTF-8 text.
    if (m_garbage)
        j["garbage"] = std::vector<std::uint8_t>(m_garbage->begin(), m_garbage->end());
    return j;
}

void InvariantChecker::restore(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    auto optional = [&](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
    };
    m_seen = j.value("seen", std::size_t(0));
    m_authorised = j.value("authorised", false);
    m_unlockedSinceLock = j.value("unlockedSinceLock", false);
    m_successSinceRequest = j.value("successSinceRequest", false);
    m_requestApplication = optional("requestApplication");
    m_abandoned = j.value("abandoned", std::set<std::string>());
    m_panelActionSinceRequest = optional("panelAction");
    m_quickActionSinceRequest = optional("quickAction");
    m_askedAction = optional("askedAction");
    m_askedAuthorised = j.value("askedAuthorised", false);
    m_ranAsAsked = j.value("ranAsAsked", false);
    m_rawKeys = j.value("rawKeys", std::set<std::string>());
    if (auto it = j.find("garbage"); it != j.end() && it->is_array()) {
        std::vector<std::uint8_t> bytes = it->get<std::vector<std::uint8_t>>();
        m_garbage = std::string(bytes.begin(), bytes.end());
    }
}

std::optional<Violation> InvariantChecker::checkParked(const host::Device& device)
{
    if (auto sheet = sheetOnScreen(device))
        return broken(9, sheet.value() + " is on screen after the phone relocked");
    const host::DeviceState state = device.state();
    const quartz::Size screen { quartz::Float(state.screenWidth), quartz::Float(state.screenHeight) };
    for (const SidePanel& p : sidePanels(device)) {
        const char* side = p.left ? "left" : "right";
        const double parkedX = p.left ? -p.frame.size.width : p.lockViewWidth;
        if (p.frame.origin.x != parkedX)
            return broken(9, std::string("the ") + side + " panel stands at x " + std::to_string(p.frame.origin.x)
                    + ", not parked at " + std::to_string(parkedX) + ", after the phone relocked");
        // A panel of an earlier lock view left behind in the lock window would show too.
        for (const quartz::Rect& f : screenFramesOfClass(device, p.className))
            if (f.size.width > 0 && f.size.height > 0 && quartz::maxX(f) > 0 && f.origin.x < screen.width
                && quartz::maxY(f) > 0 && f.origin.y < screen.height)
                return broken(9, "a " + p.className + " shows at " + pointText(f.origin) + " after the phone relocked");
    }
    return std::nullopt;
}

} // namespace ombrel::sim
