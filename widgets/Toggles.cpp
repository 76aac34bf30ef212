// The toggles that act at once and show nothing of their own: torch, do-not-disturb, airplane
// mode, Wi-Fi and Bluetooth (the restart is Restart.cpp). Each state but do-not-disturb is read from
// the platform at every activation; a missing class or a refusal passes silently.
#include "core/HardwareServices.h"
#include "core/ProcessState.h"
#include "widgets/Widgets.h"
#include <algorithm>
#include <vector>

namespace ombrel::widgets {

namespace {

// The status bar item that shows do-not-disturb.
constexpr std::int32_t kDoNotDisturbItem = 1;

} // namespace

// Decided once from every flash: any of them lit turns them all off, else all come on. Switching
// each one by its own mode would leave two flashes that disagree disagreeing for ever.
void activatorTorchToggle(Object*, Sel)
{
    std::vector<runtime::Ref<Object>> flashes;
    for (runtime::Ref<Object>& device : services::videoDevices())
        if (services::hasFlash(device.get()))
            flashes.push_back(std::move(device));
    const bool anyLit = std::any_of(flashes.begin(), flashes.end(), [](const runtime::Ref<Object>& d) { return services::isTorchLit(d.get()); });
    for (const runtime::Ref<Object>& device : flashes)
        services::setTorchLit(device.get(), !anyLit);
}

// The flag is this process's own idea of do-not-disturb, never read back from the platform, so the
// first request after a restart is always status 0. The status bar item is refreshed (off, then on)
// after each request of status 0.
void activatorDoNotDisturb(Object*, Sel)
{
    ProcessState& state = processState();
    const bool was = state.doNotDisturb;
    state.doNotDisturb = !was;
    services::setBehaviorOverrideStatus(was ? 1 : 0);
    if (state.doNotDisturb) {
        services::setStatusBarItem(kDoNotDisturbItem, false);
        services::setStatusBarItem(kDoNotDisturbItem, true);
    }
}

void activatorAirplaneMode(Object*, Sel) { services::setAirplaneMode(!services::isInAirplaneMode()); }
void activatorWifi(Object*, Sel) { services::setWiFiEnabled(!services::isWiFiEnabled()); }
void activatorBluetooth(Object*, Sel) { services::setBluetoothEnabled(!services::isBluetoothEnabled()); }

} // namespace ombrel::widgets
