// Clearing every bulletin with one swipe to the left, on the list or on the floating bulletin.
// The list follows the finger to the left only; once pulled more than 20 points it stops scrolling
// vertically. Released past a third of its width it slides out and the bulletins go; otherwise it
// slides back. Either way it is at x = 0 again when the swipe ends.
//
//   began:     dim timer stopped, start point taken
//   moved:     x = min(0, dx)                      (list: scrolling off below dx = -20)
//   ended:     x < -w/3 ? slide to -w : slide to 0  (0.2 s)  -> dim timer restarted;
//              slid out: clear all, x = 0 at once
//   cancelled: dim timer restarted, slide to 0
#include "appearance/Appearance.h"
#include "core/AppearanceServices.h"
#include "core/HookPoints.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include <algorithm>

namespace ombrel {

using namespace hooks;

namespace {

constexpr double kSlideDuration = 0.2;
constexpr Float kScrollLockDistance = -20;

bool swipesClear()
{
    foundation::Value settings = loadSettings();
    return settingBool(settings, "enabled") && settingBool(settings, "kDismissBulletinsEnabled");
}

void setScrollingEnabled(Object* table, bool enabled)
{
    static const Sel setScrollingEnabled("setScrollingEnabled:");
    runtime::send(table, setScrollingEnabled, enabled);
}

void setX(uikit::View* view, Float x)
{
    Rect frame = view->frame();
    frame.origin.x = x;
    view->setFrame(frame);
}

void clearAllBulletins()
{
    Object* controller = services::bulletinListController();
    runtime::Ref<Object> keep(controller);
    services::Objects items = services::listItems(controller);
    Object* observer = services::bulletinObserver(controller);
    for (const auto& item : items) {
        if (services::isSystemAlertItem(item.get())) {
            services::dismissSystemAlert(item.get());
            continue;
        }
        for (const auto& bulletin : services::bulletinsOfItem(item.get()))
            services::removeBulletin(controller, observer, bulletin.get());
    }
}

// Slides the swiped view out (past a third of its width) or back, then clears when it went out.
void release(uikit::View* view)
{
    runtime::Ref<uikit::View> keep(view);
    Rect frame = view->frame();
    Float target = frame.origin.x < frame.size.width / -3 ? -frame.size.width : 0;
    uikit::View::animate(kSlideDuration, [&] { setX(keep.get(), target); }, [keep](bool) {
        services::restartDimTimer();
        if (keep->frame().origin.x < 0) {
            clearAllBulletins();
            setX(keep.get(), 0);
        }
    });
}

void slideBack(uikit::View* view)
{
    runtime::Ref<uikit::View> keep(view);
    services::restartDimTimer();
    uikit::View::animate(kSlideDuration, [&] { setX(keep.get(), 0); });
}

// The list: positions in the table's superview.
void tableBegan(Object* self, Sel cmd, Object* touches, Object* event)
{
    if (swipesClear()) {
        services::cancelDimTimer();
        uikit::View* table = uikit::asView(self);
        processState().swipeStart = touchLocation(touches, table ? table->superview() : nullptr);
    }
    SBAwayBulletinTableView_touchesBegan.callPrevious(self, cmd, touches, event);
}

void tableMoved(Object* self, Sel cmd, Object* touches, Object* event)
{
    uikit::View* table = uikit::asView(self);
    if (table && swipesClear()) {
        Float dx = touchLocation(touches, table->superview()).x - processState().swipeStart.x;
        Float x = 0;
        if (dx <= 0) {
            setScrollingEnabled(self, dx >= kScrollLockDistance);
            x = dx;
        }
        setX(table, x);
    }
    SBAwayBulletinTableView_touchesMoved.callPrevious(self, cmd, touches, event);
}

void tableEnded(Object* self, Sel cmd, Object* touches, Object* event)
{
    uikit::View* table = uikit::asView(self);
    if (table && swipesClear()) {
        setScrollingEnabled(self, true);
        release(table);
    }
    SBAwayBulletinTableView_touchesEnded.callPrevious(self, cmd, touches, event);
}

void tableCancelled(Object* self, Sel cmd, Object* touches, Object* event)
{
    uikit::View* table = uikit::asView(self);
    if (table && swipesClear()) {
        setScrollingEnabled(self, true);
        slideBack(table);
    }
    SBAwayBulletinTableView_touchesCancelled.callPrevious(self, cmd, touches, event);
}

// The floating bulletin: its container (two levels up) moves; positions in the lock view.
uikit::View* container(Object* cell)
{
    uikit::View* view = uikit::asView(cell);
    uikit::View* parent = view ? view->superview() : nullptr;
    return parent ? parent->superview() : nullptr;
}

void floatingBegan(Object* self, Sel cmd, Object* touches, Object* event)
{
    if (swipesClear()) {
        services::cancelDimTimer();
        processState().swipeStart = touchLocation(touches, processState().lockView.get());
    }
    SBAwayBulletinFloatingCell_touchesBegan.callPrevious(self, cmd, touches, event);
}

void floatingMoved(Object* self, Sel cmd, Object* touches, Object* event)
{
    uikit::View* box = container(self);
    if (box && swipesClear()) {
        Float dx = touchLocation(touches, processState().lockView.get()).x - processState().swipeStart.x;
        setX(box, std::min(Float(0), dx));
    }
    SBAwayBulletinFloatingCell_touchesMoved.callPrevious(self, cmd, touches, event);
}

void floatingEnded(Object* self, Sel cmd, Object* touches, Object* event)
{
    uikit::View* box = container(self);
    if (box && swipesClear())
        release(box);
    SBAwayBulletinFloatingCell_touchesEnded.callPrevious(self, cmd, touches, event);
}

void floatingCancelled(Object* self, Sel cmd, Object* touches, Object* event)
{
    uikit::View* box = container(self);
    if (box && swipesClear())
        slideBack(box);
    SBAwayBulletinFloatingCell_touchesCancelled.callPrevious(self, cmd, touches, event);
}

} // namespace

std::vector<HookEntry> bulletinSwipeHooks()
{
    return {
        replace<&SBAwayBulletinTableView_touchesBegan>(&tableBegan),
        replace<&SBAwayBulletinTableView_touchesMoved>(&tableMoved),
        replace<&SBAwayBulletinTableView_touchesEnded>(&tableEnded),
        replace<&SBAwayBulletinTableView_touchesCancelled>(&tableCancelled),
        replace<&SBAwayBulletinFloatingCell_touchesBegan>(&floatingBegan),
        replace<&SBAwayBulletinFloatingCell_touchesMoved>(&floatingMoved),
        replace<&SBAwayBulletinFloatingCell_touchesEnded>(&floatingEnded),
        replace<&SBAwayBulletinFloatingCell_touchesCancelled>(&floatingCancelled),
    };
}

} // namespace ombrel
