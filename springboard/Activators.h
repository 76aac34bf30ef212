#pragma once
// The quick-action gestures on the stock lock view's top bar (the date header strip): up to six
// recognisers made at set-up from the gesture keys of the settings, each running, when it fires,
// the action of the widget-list entry its gesture code names (a 1-based position).
//
//   kActivatorTap        tap (two taps with kActivatorDoubleTap)   awayTap:
//   kActivatorLongHold   long press, acting once when it begins    awayLongPress:
//   kActivatorSlideRight/Left/Down/Up   swipes (directions 1/2/8/4)   awaySwipe...:
//
// A code the device cannot honour ("1" with a camera without a flash; "3", "4", "5" below 6.0) is
// written back as "0" at set-up. The widget list is the lock view's settings' kWidgets "enabled"
// array, built afresh at each activation, without "fb", "tweet" and "dnd" below 6.0.

#include "core/Hook.h"
#include <vector>

namespace ombrel {

// "activatorExists:", "setupActivators:" and the six recogniser actions, in installation order.
std::vector<HookEntry> activatorHooks();
// "activatorActionForKey:" and "activateWidget:", installed after the widget actions.
std::vector<HookEntry> activatorDispatchHooks();

} // namespace ombrel
