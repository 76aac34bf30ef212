#pragma once
// The restyling of the stock lock-screen elements: the status bar and the top bar, the date header,
// the notification bulletins and the other elements (wallpaper, charging view, assistant bar,
// passcode keypad, plug-ins). Each replacement decides at every call from the settings (read afresh,
// through the loader's cache) and the process state, so the stock look comes back by itself when
// the lock screen goes or the settings change.

#include "core/Hook.h"
#include <vector>

namespace ombrel {

// In installation order: status bar, top bar, date header, bulletins, other elements, the
// settings pane's list cells.
std::vector<HookEntry> appearanceHooks();

std::vector<HookEntry> statusBarHooks();
std::vector<HookEntry> dateHeaderHooks();
std::vector<HookEntry> bulletinHooks();
std::vector<HookEntry> bulletinSwipeHooks();
std::vector<HookEntry> lockScreenElementHooks();
// The settings pane's font page and slider cells, in the Settings application.
std::vector<HookEntry> settingsCellHooks();

} // namespace ombrel
