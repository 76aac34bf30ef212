#pragma once
// The side-view plug-ins as the pane sees them: every "*.bundle" of "/Library/Ombrel/SideViews" (in
// listing order) whose instance answers a non-empty identifier and name. What the pages need is
// kept as plain values and each instance is released before its bundle is unloaded, so no object
// outlives its code; a bundle whose settings page class the pane links to stays loaded, since that
// class is its code.

#include "platform/runtime/Class.h"
#include <string>
#include <vector>

namespace ombrel::prefs {

struct SideViewPlugin {
    std::string identifier, name;
    std::string className;                         // its principal class
    bool usesSettings = false;                     // answers shouldUseSettings YES
    runtime::Class* settingsController = nullptr;  // its settings page class, when it has one
};

std::vector<SideViewPlugin> scanSideViews();

} // namespace ombrel::prefs
