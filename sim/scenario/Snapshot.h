#pragma once
// A picture of what a simulated device shows now, written as a PNG file (the `snapshot` scenario
// line and `ombrel snapshot`).

#include "platform/quartz/Geometry.h"
#include <optional>
#include <string>
#include <vector>

namespace host {
class Device;
}
namespace uikit {
class Window;
}

namespace ombrel::sim {

class Renderer;

// Renders the device's windows at its screen size and writes FILE, making its folder when
// missing. Nothing when written; otherwise why not.
std::optional<std::string> writeSnapshot(Renderer&, const host::Device&, const std::string& file);
// The same for any program's windows on a screen of that size (points).
std::optional<std::string> writeScreen(Renderer&, const std::vector<uikit::Window*>& windows, quartz::Size screen, const std::string& file);

} // namespace ombrel::sim
