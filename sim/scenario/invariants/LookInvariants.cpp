// What the screen shows after every step: the status bar given back as it was, and the lock badge
// only where it belongs.
#include "sim/scenario/invariants/Invariant.h"

#include "sim/scenario/Dump.h"
#include "sim/scenario/invariants/LockScreenLook.h"

namespace ombrel::sim {

// Invariant 15 is checked after every step.
extern const Invariant kStatusBarInvariant {
    15, "status bar", InvariantMoment::Step,
    "unlocked, the status bar is the stock one again, whatever the lock screen did to it: the home screen's style (0), "
    "at the top (y 0), shown, its background at full opacity and no colour of its own",
    [](InvariantInput& in) -> std::optional<std::string> {
        const host::DeviceState state = in.device.state();
        // Nothing is checked while locked, after SpringBoard was killed, or when the state reports
        // no status bar.
        if (state.locked || state.springBoardKilled || !state.statusBar)
            return std::nullopt;
        const host::StatusBarLook& bar = *state.statusBar;
        // Each mismatch is appended with a leading space so that all of them appear in one
        // message. For example, style 1 and hidden gives "…not the stock one: style 1 hidden".
        std::string wrong;
        if (bar.style != 0)
            wrong += " style " + std::to_string(bar.style);
        if (bar.frame.y != 0)
            wrong += " at y " + std::to_string(bar.frame.y);
        if (bar.hidden)
            wrong += " hidden";
        // The comparison is exact, so an alpha of 0.99 fails.
        if (bar.backgroundAlpha != 1)
            wrong += " background alpha " + std::to_string(bar.backgroundAlpha);
        if (bar.backgroundColor)
            wrong += " coloured";
        if (wrong.empty())
            return std::nullopt;
        return "unlocked, the status bar is not the stock one:" + wrong;
    },
};

extern const Invariant kLockBadgeInvariant {
    17, "lock badge", InvariantMoment::Step,
    "at most one lock badge shows, and only on a phone with a passcode while the finger holds the thumb on an icon",
    [](InvariantInput& in) -> std::optional<std::string> {
        // Only tagged direct subviews of the first lock view count. With no lock view the check
        // passes.
        std::vector<uikit::View*> badges = lockViewSubviews(in.device, kLockBadgeTag);
        if (badges.empty())
            return std::nullopt;
        if (badges.size() > 1)
            return std::to_string(badges.size()) + " lock badges show at once";
        if (!in.state.passcode)
            return "a lock badge shows on a phone without a passcode";
        nlohmann::ordered_json dumped = dumpDevice(in.device);
        const nlohmann::ordered_json& fields = dumped["lockView"];
        // The dump's lockView must be an object whose isTracking and isIconSelected are both true.
        // A missing object is reported as a badge with no icon held.
        if (!fields.is_object() || !dumpFlag(fields, "isTracking") || !dumpFlag(fields, "isIconSelected"))
            return "a lock badge shows with no icon held under the thumb";
        return std::nullopt;
    },
};

} // namespace ombrel::sim
