#pragma once
// The scan of the plug-in directory, shared by the lock view and the settings pane. Every entry of
// "/Library/Ombrel/SideViews" whose extension is exactly "bundle" is opened in listing order, its
// code loaded and one instance of its principal class made (`alloc`, `init`); the caller looks at
// each instance and keeps at most one. Every other instance is released and its bundle unloaded
// (in that order: classes go only once their instances are gone).

#include "platform/foundation/Bundle.h"
#include "platform/runtime/Ref.h"
#include <functional>

namespace ombrel {

inline constexpr const char* kSideViewsDirectory = "/Library/Ombrel/SideViews";

enum class ScanAnswer { Next, Keep };

// Visits the instance of every plug-in bundle that loads and initialises; the first answered with
// Keep ends the scan and is handed over, its bundle left loaded for good (its code must outlive
// the instance, whoever holds it last). Nothing when no instance was kept (or the directory cannot
// be listed). An exception out of a plug-in's `init`, or out of `visit`, passes that plug-in over.
runtime::Ref<runtime::Object> scanPlugins(const std::function<ScanAnswer(runtime::Object* instance)>& visit);

} // namespace ombrel
