#pragma once
// The pane's seven row-list pages, each a "PSListController" whose rows come from the row list named
// after its class without "ListController" ("kTrackOptionsListController" reads
// "kTrackOptions.plist"):
//
//   OmbrelListController          root: the switch that turns the system on, the date header, the
//                                 links to the other pages and the side views, the bug report;
//                                 in safe mode a banner above them (SafetyPages.h)
//   kAppsListController           the icon row's applications
//   kPopupAppsListController      the folder and its applications
//   kActivatorsListController     the gestures on the date header and their actions
//   kTrackOptionsListController   the track, the thumb, the icons
//   kHideItemsListController      the stock lock-screen items to hide or keep
//   PrivacySafetyListController   "Privacy & Safety": safe mode (SafetyPages.h), and more to come
//
// Every page checks a value before it is stored (ValueCheck.h) and reports a refusal, leaving the
// file as it was. Choices of applications come from the installed applications; choices of
// gesture actions from the widget list (GestureActions.h).

#include "platform/foundation/Value.h"
#include "platform/runtime/Selector.h"

namespace runtime {
class Object;
}
namespace preferences {
class Specifier;
}

namespace ombrel::prefs {

inline constexpr const char* kSettingsDomain = "com.qx.ombrel";

// The row a setter or getter was given, when it is one.
preferences::Specifier* asRow(runtime::Object*);

// The pages' "setPreferenceValue:specifier:": the value checked (ValueCheck.h) and stored only into
// a settings file the pane may write (SettingsWrites.h); a refusal is reported.
void setCheckedPreferenceValue(runtime::Object* self, runtime::Sel, foundation::Value, runtime::Object* row);

// Registers the page classes; false when the Settings application's list class is missing.
bool registerListPages();

} // namespace ombrel::prefs
