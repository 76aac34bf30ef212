/*
 * Implements the restyling messages by sending fixed selectors to host objects through the
 * runtime. The selectors are built once in one static table that every function shares. Most
 * functions are a single send. The bulletin controller is reached in a chain from the away
 * controller, and host classes are looked up by name through a per-name cache.
 */
#include "core/AppearanceServices.h"
#include "core/Services.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Screen.h"
#include <cmath>
#include <map>

namespace ombrel::services {

using runtime::Object;
using runtime::Sel;

namespace {

// Each Sel is built once, at the first call to sels(), and reused by every message in this file.
struct Selectors {
    Sel setBackgroundAlpha { "setBackgroundAlpha:" }, title { "title" };
    Sel awayView { "awayView" }, bulletinController { "bulletinController" };
    Sel listItems { "listItems" }, bulletins { "bulletins" }, removeBulletin { "observer:removeBulletin:" };
    Sel currentAlert { "currentAlert" }, dismiss { "dismiss" }, disable { "disable" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

} // namespace

runtime::Ref<uikit::Image> topBarImage()
{
    // Whole points: a width of 320.6 gives 320.
    quartz::Float width = std::trunc(uikit::Screen::main()->bounds().size.width);
    quartz::Float height = isShowingMediaControls() ? 133 : 96;
    return uikit::Image::blank({ width, height });
}

void setStatusBarBackgroundAlpha(Object* statusBar, quartz::Float alpha) { runtime::send(statusBar, sels().setBackgroundAlpha, alpha); }

std::string playingTitle(Object* dateView) { return runtime::send<std::string>(dateView, sels().title); }

Object* bulletinListController()
{
    // Two sends in a row: the away controller's awayView, then that view's bulletinController.
    return runtime::send<Object*>(runtime::send<Object*>(awayController(), sels().awayView), sels().bulletinController);
}

Objects listItems(Object* controller) { return runtime::send<Objects>(controller, sels().listItems); }
Objects bulletinsOfItem(Object* item) { return runtime::send<Objects>(item, sels().bulletins); }
// Read as a field, not sent as a message.
Object* bulletinObserver(Object* controller) { return runtime::ivarObject(controller, "_observer"); }

void removeBulletin(Object* controller, Object* observer, Object* bulletin)
{
    runtime::send(controller, sels().removeBulletin, observer, bulletin);
}

bool isKindOfHostClass(Object* object, const char* className)
{
    // Looked up until found: a class registered later still counts.
    static std::map<std::string, runtime::Class*, std::less<>> found;
    // operator[] makes a null entry for a name not seen yet. That entry is handed to hostClass as
    // its cache, so a failed lookup stays null and is tried again on the next call.
    runtime::Class*& cls = found[className];
    return runtime::isKindOfClass(object, hostClass(className, cls));
}

bool isSystemAlertItem(Object* item) { return isKindOfHostClass(item, "SBAwaySystemAlertItem"); }
void dismissSystemAlert(Object* item) { runtime::send(runtime::send<Object*>(item, sels().currentAlert), sels().dismiss); }
void disablePlugin(Object* plugin) { runtime::send(plugin, sels().disable); }

} // namespace ombrel::services
