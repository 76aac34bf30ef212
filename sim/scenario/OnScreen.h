#pragma once
// What a person would put a finger on: the button of the action sheet or compose sheet on
// screen, and the list under a point. Found in the device's visible windows, front-most first,
// as the phone's touch router would find them.

#include "platform/quartz/Geometry.h"
#include <optional>
#include <string>
#include <vector>

namespace host {
class Device;
}
namespace uikit {
class ScrollView;
class View;
}

namespace ombrel::sim {

// The centre, in screen points, of the button with that title on the front-most action sheet
// shown; nothing when no sheet shows such a button.
std::optional<quartz::Point> sheetButtonPoint(const host::Device&, const std::string& title);
// The same for the front-most compose sheet's bar ("Send" or "Post", "Cancel").
std::optional<quartz::Point> composeButtonPoint(const host::Device&, const std::string& title);
// The button titles of the front-most action sheet shown, in order; none without one.
std::vector<std::string> sheetButtonTitles(const host::Device&);
// Whether a compose sheet (message, mail or social post) shows.
bool composeSheetShown(const host::Device&);
// Whether the front-most compose sheet is a social post's.
bool socialSheetShown(const host::Device&);
// What sheet is on screen, even one sliding away ("an action sheet (\"TITLE\")", "a compose
// sheet"); nothing when none is.
std::optional<std::string> sheetOnScreen(const host::Device&);
// The frames, in screen points, of every view of that class drawn in the visible windows.
std::vector<quartz::Rect> screenFramesOfClass(const host::Device&, const std::string& className);
// The centre, in screen points, of the front-most navigation bar button with that title shown;
// nothing when none shows.
std::optional<quartz::Point> navigationButtonPoint(const host::Device&, const std::string& title);
// The titles of the navigation bar buttons shown, front-most bar last.
std::vector<std::string> navigationButtonTitles(const host::Device&);
// The view a touch at that screen point would reach; nothing outside every window that takes touches.
uikit::View* touchedViewAt(const host::Device&, quartz::Point);
// The scroll view (a list) holding the view a touch at that screen point would reach.
uikit::ScrollView* scrollViewAt(const host::Device&, quartz::Point);
// Whether a touch at that screen point would reach a button (a bar's or a sheet's) with that title,
// rather than whatever lies over it.
bool touchReachesButton(const host::Device&, quartz::Point, const std::string& title);

} // namespace ombrel::sim
