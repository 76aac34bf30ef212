#pragma once
// The phone's hardware as SpringBoard's services see it: what a torch, a brightness control or a
// radio switch changes. One value owned by the simulated SpringBoard process (`SpringBoard::
// hardware`), kept apart from any runtime object so that it can outlive a restart of SpringBoard,
// as the phone's hardware outlives its software.

#include "platform/quartz/Geometry.h"
#include "platform/services/Capture.h"
#include <nlohmann/json.hpp>
#include <vector>

namespace host {

struct HardwareState {
    // The cameras of the device profile, in its order, with their torch modes.
    std::vector<services::CaptureHardware> cameras;
    // One panel: the screen's brightness (6.0 and later) and the backlight level (below 6.0)
    // are the same light.
    quartz::Float brightness = 0.5f;
    bool wifi = true;
    bool bluetooth = false;
    bool airplaneMode = false;
    // The bulletin board's behaviour override: do-not-disturb on (status 1) or off (0).
    bool doNotDisturb = false;
};

// Across a restart of SpringBoard: the torch modes by camera position, the brightness, the radios
// and the override. Reading takes only what the new state can hold (cameras of the profile, values
// of the right kinds and range) and leaves the rest as it is.
nlohmann::json toJson(const HardwareState&);
void restoreHardware(HardwareState&, const nlohmann::json&);

} // namespace host
