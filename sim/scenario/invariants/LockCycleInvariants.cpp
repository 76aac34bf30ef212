// The invariants of the lock screen at rest, checked when a scenario says so (`check settled`,
// `check relocked`, the endings of fuzzed sequences) and as SpringBoard comes up again.
#include "sim/scenario/invariants/Invariant.h"

#include "platform/uikit/Window.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "sim/scenario/Dump.h"
#include "sim/scenario/OnScreen.h"
#include "sim/scenario/invariants/LockScreenLook.h"

#include <algorithm>
#include <cmath>

namespace ombrel::sim {

namespace {

// Locked, with one lock view in the alert window (none with the master switch off, as the library
// reads it when the lock screen comes); otherwise what is wrong, after `how` ended.
std::optional<std::string> lockedWithOneLockView(const host::Device& device, const std::string& how)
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

std::optional<std::string> settled(host::Device& device)
{
    auto views = lockViews(device);
    if (views.empty())
        return std::nullopt;
    nlohmann::ordered_json dumped = dumpDevice(device);
    const nlohmann::ordered_json& fields = dumped["lockView"];
    if (!fields.is_object())
        return std::nullopt;
    if (dumpFlag(fields, "isTracking"))
        return "the lock view is still tracking with the finger up and the animations over";
    host::DeviceState state = device.state();
    if (!state.locked || state.cameraShowing || state.passcodeKeypadShown || state.asleep
        || dumpFlag(dumped["state"], "unlockInProgress") || dumpFlag(fields, "deviceShouldUnlock"))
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
        return "the lock view has no thumb";
    quartz::Point c = thumb->center();
    if (!std::isfinite(c.x) || !std::isfinite(c.y))
        return "the thumb rests at no finite point";
    device.touchDown(c.x, c.y);
    bool tracking = dumpFlag(dumpDevice(device)["lockView"], "isTracking");
    device.touchCancel(c.x, c.y);
    device.wait(1);
    if (!tracking)
        return "a touch on the thumb at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") did not start tracking";
    return std::nullopt;
}

std::optional<std::string> parked(const host::Device& device)
{
    if (auto sheet = sheetOnScreen(device))
        return sheet.value() + " is on screen after the phone relocked";
    const host::DeviceState state = device.state();
    const quartz::Size screen { quartz::Float(state.screenWidth), quartz::Float(state.screenHeight) };
    for (const SidePanel& p : sidePanels(device)) {
        const char* side = p.left ? "left" : "right";
        const double parkedX = p.left ? -p.frame.size.width : p.lockViewWidth;
        if (p.frame.origin.x != parkedX)
            return std::string("the ") + side + " panel stands at x " + std::to_string(p.frame.origin.x) + ", not parked at "
                + std::to_string(parkedX) + ", after the phone relocked";
        // A panel of an earlier lock view left behind in the lock window would show too.
        for (const quartz::Rect& f : screenFramesOfClass(device, p.className))
            if (f.size.width > 0 && f.size.height > 0 && quartz::maxX(f) > 0 && f.origin.x < screen.width && quartz::maxY(f) > 0
                && f.origin.y < screen.height)
                return "a " + p.className + " shows at " + pointText(f.origin) + " after the phone relocked";
    }
    return std::nullopt;
}

} // namespace

extern const Invariant kSettledInvariant {
    4, "settled", InvariantMoment::Settled,
    "with the finger up and the animations over, the lock view is not tracking and a touch on its thumb starts "
    "tracking (unless unlocking, unlocked, the camera is up, a side or brightness panel shows, or a sheet or a quick "
    "note is on screen)",
    [](InvariantInput& in) { return settled(in.device); },
};

extern const Invariant kRelockedInvariant {
    6, "relocked", InvariantMoment::Relocked,
    "lock, unlock, lock ends locked with exactly one lock view in the alert window",
    [](InvariantInput& in) { return lockedWithOneLockView(in.device, "lock, unlock, lock"); },
};

extern const Invariant kParkedInvariant {
    9, "parked", InvariantMoment::Relocked,
    "after lock, unlock, lock both panels stand parked outside their edges, no panel of theirs shows anywhere on "
    "screen, and no action or compose sheet is on screen",
    [](InvariantInput& in) { return parked(in.device); },
};

extern const Invariant kRestartedInvariant {
    11, "restarted", InvariantMoment::Restarted,
    "a SpringBoard started again after \"killall SpringBoard\" comes up locked, with exactly one lock view in the "
    "alert window (none with the system off)",
    [](InvariantInput& in) { return lockedWithOneLockView(in.device, "the restart of SpringBoard"); },
};

} // namespace ombrel::sim
