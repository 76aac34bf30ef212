// Invariant 8: whatever the settings, a person can unlock. The check does what a person would:
// puts away what lies over the lock screen, then drags the thumb onto the unlock button (or slides
// the stock knob) and types the passcode.
#include "sim/scenario/invariants/Invariant.h"

#include "platform/uikit/View.h"
#include "sim/scenario/Dump.h"
#include "sim/scenario/OnScreen.h"
#include "sim/scenario/invariants/LockScreenLook.h"

#include <algorithm>

namespace ombrel::sim {

namespace {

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

std::optional<std::string> unlockable(host::Device& device, const std::optional<std::string>& passcode)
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
        return "the phone did not lock";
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
            return "the lock view shows a thumb but no unlock button";
        const nlohmann::ordered_json rest = dumpDevice(device)["lockView"]["trackCenter"];
        if (!rest.is_array() || rest.size() != 2 || !rest[0].is_number() || !rest[1].is_number())
            return "the lock view has no thumb rest centre";
        quartz::Point from { rest[0].get<float>(), rest[1].get<float>() };
        quartz::Point to = unlocks.front()->center();
        drag(device, from, to);
        how = "a drag from the thumb's rest centre " + pointText(from) + " onto the unlock button " + pointText(to);
    }
    if (device.state().passcodeKeypadShown && passcode) {
        device.enterPasscode(*passcode);
        device.wait(1);
    }
    if (device.state().locked)
        return how + " left the phone locked";
    return std::nullopt;
}

} // namespace

extern const Invariant kUnlockableInvariant {
    8, "unlockable", InvariantMoment::Unlockable,
    "whatever the settings, a person can unlock: with the lock view up, a drag from the thumb's rest centre onto the "
    "unlock button (then the passcode); with the system off or the stock slider bar shown, the stock knob slid to the "
    "end (a sheet or a quick note on screen cancelled, an open panel closed by a tap beside it and a brightness panel "
    "taken away by a tap above it first)",
    [](InvariantInput& in) { return unlockable(in.device, in.state.passcode); },
};

} // namespace ombrel::sim
