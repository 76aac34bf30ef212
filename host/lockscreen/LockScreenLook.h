#pragma once
// Reads what the status bar and the stock lock view's elements show into the device state
// (`DeviceState::statusBar`, `lockScreen`), for the dump and the tests.

#include "host/Device.h"

namespace host {

void describeLockScreen(DeviceState&);

} // namespace host
