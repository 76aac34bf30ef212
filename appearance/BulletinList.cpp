// The notification list: bulletins forced into the list instead of floating, the list hidden,
// fitted between the date header (or the status bar) and the unlock track, and its cells made to
// let swipes through to the table.
#include "appearance/Appearance.h"
#include "core/HookPoints.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include <algorithm>
#include <cmath>

namespace ombrel {

using namespace hooks;

namespace {

bool forcedIntoList()
{
    foundation::Value settings = loadSettings();
    return settingBool(settings, "enabled") && settingBool(settings, "kForceNotificationsToList");
}

void setTableItemToFloat(Object* self, Sel cmd, Object* item)
{
    SBAwayBulletinListController_setTableItemToFloat.callPrevious(self, cmd, forcedIntoList() ? nullptr : item);
}

void setTableItemToFloatForce(Object* self, Sel cmd, Object* item, bool force)
{
    SBAwayBulletinListController_setTableItemToFloatForce.callPrevious(self, cmd, forcedIntoList() ? nullptr : item, force);
}

// While an unlock runs the list stays out of the way of the icons falling; by a setting always.
bool listHidden()
{
    foundation::Value settings = loadSettings();
    return settingBool(settings, "enabled") && (processState().unlockInProgress || settingBool(settings, "kHideBulletin"));
}

void setHidden(Object* self, Sel cmd, bool hidden) { SBAwayBulletinListView_setHidden.callPrevious(self, cmd, listHidden() || hidden); }
void setAlpha(Object* self, Sel cmd, Float alpha) { SBAwayBulletinListView_setAlpha.callPrevious(self, cmd, listHidden() ? Float(0) : alpha); }

void setFrame(Object* self, Sel cmd, Rect frame)
{
    foundation::Value settings = loadSettings();
    if (!settingBool(settings, "enabled")) {
        SBAwayBulletinListView_setFrame.callPrevious(self, cmd, frame);
        return;
    }
    ProcessState& state = processState();
    uikit::View* list = uikit::asView(self);
    uikit::View* lockView = list ? list->superview() : nullptr;
    Object* topBar = services::topBar(lockView);
    state.topBar = topBar;
    if (!lockView || !topBar) {
        SBAwayBulletinListView_setFrame.callPrevious(self, cmd, frame);
        return;
    }
    const ViewMessages& view = viewMessages();
    bool topBarHidden = uikit::asView(topBar) && uikit::asView(topBar)->isHidden();
    Rect reference = topBarHidden && settingBool(settings, "kRepositionBulletin")
        ? runtime::send<Rect>(state.statusBar.get(), view.frame)
        : runtime::send<Rect>(topBar, view.frame);
    Float top = reference.origin.y + reference.size.height;
    Float trackSize = Float(settingReal(settings, "kTrackSize"));
    Float margin = Float(settingReal(settings, "kTrackMarginBottom"));
    // Never below nothing: a track and margins taller than the room left would turn the list inside
    // out.
    Float height = std::max(Float(0), std::trunc(lockView->frame().size.height - (top + (trackSize + (margin + margin)))));
    SBAwayBulletinListView_setFrame.callPrevious(self, cmd, quartz::makeRect(frame.origin.x, top, frame.size.width, height));
}

Object* initForLayoutStyle(Object* self, Sel cmd, std::int32_t style)
{
    Object* content = SBBulletinCellContentView_initForLayoutStyle.callPrevious(self, cmd, style);
    foundation::Value settings = loadSettings();
    if (content && settingBool(settings, "enabled") && settingBool(settings, "kDismissBulletinsEnabled"))
        if (uikit::View* view = uikit::asView(content))
            view->setUserInteractionEnabled(false);
    return content;
}

} // namespace

std::vector<HookEntry> bulletinHooks()
{
    return {
        replace<&SBAwayBulletinListController_setTableItemToFloat>(&setTableItemToFloat),
        replace<&SBAwayBulletinListController_setTableItemToFloatForce>(&setTableItemToFloatForce),
        replace<&SBAwayBulletinListView_setFrame>(&setFrame),
        replace<&SBAwayBulletinListView_setHidden>(&setHidden),
        replace<&SBAwayBulletinListView_setAlpha>(&setAlpha),
        replace<&SBBulletinCellContentView_initForLayoutStyle>(&initForLayoutStyle),
    };
}

} // namespace ombrel
