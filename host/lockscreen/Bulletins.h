#pragma once
// The lock screen's notification list, as the stock SpringBoard has it.
//
// "SBAwayBulletinListController" (one per stock lock view) answers:
//   "view" Object*()                  the "SBAwayBulletinListView", laid out between the top bar
//                                     and the slider bar, hidden while the list is empty
//   "listItems" std::vector<runtime::Ref<runtime::Object>>()
//                                     a copy of the items on the lock screen, newest first (the
//                                     list's order top to bottom), the floating one included
//   field "_observer"                 the bulletin board's observer ("BBObserver")
//   "observer:removeBulletin:" void(Object* observer, Object* bulletin)
//                                     the board withdrew the bulletin: it leaves its item, an item
//                                     left without bulletins leaves the lock screen (its floating
//                                     cell too), an empty list hides; any observer is heard
//   "setTableItemToFloat:" void(Object* item)   sends "setTableItemToFloat:force:" (item, NO)
//   "setTableItemToFloat:force:" void(Object* item, bool force)
//                                     the item (one on the lock screen) shows alone in the floating
//                                     cell above the list; nil lands the floating one in the list.
//                                     The same item again is left as it is unless forced.
//   "setUnlockActionContext:" void(Object*)     keeps what an unlock should open
//
// A bulletin arriving while the list is empty floats; one arriving while it shows goes straight
// into the list, and the floating one lands there with it. Items: "SBAwayBulletinListItem" (an
// application's: "bulletins" std::vector<runtime::Ref<runtime::Object>>(), one "BBBulletin" each
// as posted, answering "sectionID", "title", "message" std::string()) and
// "SBAwaySystemAlertItem" ("bulletins" empty, "currentAlert" Object*: an "SBAlertItem" whose
// "dismiss" void() takes the item away). Each item shows in an "SBBulletinCellContentView" made
// with "_initForLayoutStyle:" Object*(std::int32_t); it takes its touches itself (a drag on it
// scrolls its table). The "SBAwayBulletinTableView" scrolls vertically ("setScrollingEnabled:"
// void(bool), "isScrollingEnabled" bool(), "contentOffset" Point()) and, like the
// "SBAwayBulletinFloatingCell", passes its touches up the responder chain to the lock view. The
// floating cell's superview's superview is the bulletin container, which a swipe may move.
//
// Trace: bulletinShown {app, title, floating}, alertShown {text, floating}, bulletinRemoved
// {app, title}, alertDismissed {text}.

#include "host/Device.h"
#include "platform/uikit/View.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

inline constexpr float kBulletinRowHeight = 64;
// Tags of a row's parts, for scenarios and tests.
inline constexpr std::int32_t kBulletinIconTag = 7301, kBulletinTitleTag = 7302, kBulletinMessageTag = 7303;

void registerBulletinClasses();
runtime::Ref<runtime::Object> makeBulletinListController(quartz::Rect listFrame);

// A bulletin of an installed application with a title; invalid UTF-8 in the texts is replaced.
Status postBulletin(runtime::Object* listController, const std::string& app, const std::string& title, const std::string& message);
// A system alert with a text.
Status showSystemAlert(runtime::Object* listController, const std::string& text);
// "showTestBulletin": one more bulletin in the list.
void addTestBulletin(runtime::Object* listController);
std::int32_t bulletinCount(runtime::Object* listController);

// What the list shows, for the device's state.
std::vector<ShownBulletin> shownBulletins(runtime::Object* listController);
std::optional<BulletinListState> bulletinListState(runtime::Object* listController);

} // namespace host
