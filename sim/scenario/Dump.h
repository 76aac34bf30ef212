#pragma once
// The dump: one JSON object describing what the phone shows and holds at one moment.
//
//   {"time", "locked", "passcodeKeypadShown", "frontApplication" (bundle id or null),
//    "hardware": {"torch": {camera position: mode (0 off, 1 on, 2 auto)} for the cameras with a
//                torch, "brightness" (0 to 1), "brightnessOverlay", "wifi", "bluetooth",
//                "airplaneMode", "doNotDisturb" (Booleans)},
//    "statusBar": {"style" (0 default, 1 black translucent, 2 black opaque), "frame", "hidden",
//                  "backgroundAlpha", "backgroundColor": [r, g, b, a] or null} or null,
//    "lockScreen": the stock lock view's elements (null when there is none): {"mediaControls",
//                  "charging" (what the phone is doing), "topBar": {"frame", "alpha", "hidden",
//                  "image", "labels": [{"text", "font", "size", "colour": [r, g, b, a], "frame",
//                  "hidden", "alpha"}] (the date view's, back to front)}, "wallpaperAlpha",
//                  "chargingView": {"frame", "image"} or null, "assistantBar": frame or null,
//                  "plugins": [class of each plug-in shown]},
//    "state": the library's process-wide values (nulls when no library is loaded), with
//             "sideViews": {"width" (the lock view's), "left", "right": {"class", "frame"} or
//             null} (null without a lock view),
//    "lockView": the lock view's Boolean, number and point fields (null when there is none),
//    "windows": [view, ...] back to front}
//
// A view: {"class", "tag", "frame": [x, y, w, h] (as the view reports it, transform included),
// "bounds", "center": [x, y], "transform": [16 numbers, row by row] (the layer's model transform),
// "hidden", "alpha", "userInteraction", "image" (image views only: the image name, null for a
// nameless one), "text" (labels, text views and text fields only), "on" (switches only),
// "contentOffset": [x, y] (scroll views and lists), "rows" (lists only: the rows on screen, top to
// bottom, each {"section", "row", "text", "detail" (cells with a detail label), "highlighted",
// "accessoryType" (cells with one)}), "presented": {"frame", "opacity", "transform"} (what the
// screen shows at this time), "subviews": [...] back to front}.
//
// Works from the platform's views and the device-control interface only; the library's state comes
// through its exported ombrelStateJSON().

#include <nlohmann/json.hpp>
#include <optional>

namespace host {
class Device;
}
namespace uikit {
class View;
}

namespace ombrel::sim {

nlohmann::ordered_json dumpView(uikit::View&);
nlohmann::ordered_json dumpDevice(const host::Device&);
// The library's state object alone (the dump's "state" with "lockView" in it), without walking the
// windows; nothing without the library or on unreadable text.
std::optional<nlohmann::ordered_json> libraryState(const host::Device&);

} // namespace ombrel::sim
