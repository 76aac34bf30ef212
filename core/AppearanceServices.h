#pragma once
// SpringBoard's messages for the restyled stock elements: the status bar's background, the date
// view's playing title, the bulletin list's items and their removal, the plug-ins. Through the
// facade's rule: a missing class, object or method does nothing and answers nothing.

#include "platform/quartz/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/uikit/Image.h"
#include <string>
#include <vector>

namespace ombrel::services {

using Objects = std::vector<runtime::Ref<runtime::Object>>;

// The transparent image that takes the place of the top bar's background and shadow: as wide as
// the screen (whole points), 133 points high while the music controls show, else 96. Made afresh
// at every use, as the height follows the controls.
runtime::Ref<uikit::Image> topBarImage();

// The status bar's background view: its opacity ("setBackgroundAlpha:") and the colour behind it.
void setStatusBarBackgroundAlpha(runtime::Object* statusBar, quartz::Float alpha);

// The title of the track the date view shows in music mode; empty when none.
std::string playingTitle(runtime::Object* dateView);

// The stock bulletin list controller of the lock screen up now (away controller, its stock lock
// view, its "bulletinController").
runtime::Object* bulletinListController();
// A copy of the items the list shows, and of one item's bulletins: removals during a walk over
// them change nothing of what is walked.
Objects listItems(runtime::Object* controller);
Objects bulletinsOfItem(runtime::Object* item);
// The controller's "_observer" field, read directly as the stock does not publish it.
runtime::Object* bulletinObserver(runtime::Object* controller);
// Withdraws one bulletin from the lock screen as the bulletin board would.
void removeBulletin(runtime::Object* controller, runtime::Object* observer, runtime::Object* bulletin);
// A system alert in the list ("SBAwaySystemAlertItem"): dismisses its current alert.
bool isSystemAlertItem(runtime::Object* item);
void dismissSystemAlert(runtime::Object* item);

// Plug-ins of the lock screen by class name; a class the host does not have matches nothing.
bool isKindOfHostClass(runtime::Object* object, const char* className);
void disablePlugin(runtime::Object* plugin);

} // namespace ombrel::services
