#pragma once
// What the invariants and the fuzzer read of the lock screen on screen: the lock views, the
// subviews of the one in front by tag, the side panels as the library reports them.

#include "host/Device.h"
#include "platform/quartz/Geometry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace uikit {
class View;
}

namespace ombrel::sim {

inline constexpr std::int32_t kThumbTag = 400, kUnlockTag = 2, kLockBadgeTag = 700;

// The lock views on screen, each with the class of the window it is in.
std::vector<std::pair<uikit::View*, std::string>> lockViews(const host::Device&);

// The subviews with that tag of the lock view on screen, back to front (none without one).
std::vector<uikit::View*> lockViewSubviews(const host::Device&, std::int32_t tag);

// A side's panel as the library reports it: its class (the plug-in's), its frame in the lock view,
// and the lock view's width its parked and open positions depend on.
struct SidePanel {
    bool left = false;
    std::string className;
    quartz::Rect frame;
    double lockViewWidth = 0;
    bool showing() const { return left ? frame.origin.x > -frame.size.width : frame.origin.x < lockViewWidth; }
};
// The panels of the lock view on screen (none without one).
std::vector<SidePanel> sidePanels(const host::Device&);

// The quick actions' brightness panel: the one slider the lock screen shows.
bool brightnessPanelShown(const host::Device&);

// A Boolean field of the dump that is there and true.
bool dumpFlag(const nlohmann::ordered_json& object, const char* key);

std::string pointText(quartz::Point);

} // namespace ombrel::sim
