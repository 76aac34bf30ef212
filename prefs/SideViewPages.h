#pragma once
// The side-view pages of the pane:
//
//   SideViewsListController       "Side Views": the two choice links (right, left), a link to the
//                                 settings page of each plug-in that has one, the edge-strip slider
//   SideViewsLeftListController   "Left View" / "Right View": every installed plug-in, "None" first,
//   SideViewsRightListController  a check mark on the one chosen; a tap stores its identifier
//
// A choice goes to the settings file at once, under its one key, read afresh: a page left open
// never writes back what others changed meanwhile, and an unreadable file is left as it is (the
// refusal is reported).

namespace ombrel::prefs {

inline constexpr const char* kNoSideView = "__NONE__";

// Registers the three classes; false when the Settings application's list class is missing.
bool registerSideViewPages();

} // namespace ombrel::prefs
