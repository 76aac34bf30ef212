/*
 * Holds the process-wide SpringBoard and the steps on it that belong to no single runtime object.
 * These are class registration guided by the omitted classes, the device's UTC time text, locking,
 * and bringing an application to the front. Registration must follow boot's filling of options and
 * profile, since omits, androidLock and usesWorkspace all read them.
 */
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "host/apps/Applications.h"
#include "host/apps/DisplayStack.h"
#include "host/apps/HomeScreen.h"
#include "host/apps/Workspace.h"
#include "host/icons/IconController.h"
#include "host/hardware/Hardware.h"
#include "host/lockscreen/AlertWindow.h"
#include "host/lockscreen/AwayController.h"
#include "host/lockscreen/AwayView.h"
#include "host/lockscreen/Bulletins.h"
#include "host/lockscreen/Extras.h"
#include "host/lockscreen/LockBar.h"
#include "host/lockscreen/TopBar.h"
#include "host/statusbar/StatusBar.h"
#include "platform/foundation/Date.h"
#include "platform/services/addressbook/AddressBookClasses.h"
#include "platform/services/media/MediaClasses.h"
#include "platform/services/notes/NotesClasses.h"
#include "platform/runtime/Send.h"
#include <algorithm>
#include <ctime>
#include <string_view>

namespace host {

using runtime::Object;
using runtime::Sel;

SpringBoard& springBoard()
{
    // Lives as long as the process: what it holds is torn down by the device, never by static
    // destruction, which would send "dealloc" through a library's hooks after it is gone.
    static SpringBoard* board = new SpringBoard;
    return *board;
}

// Linear, exact and case-sensitive search over the merged omitted class names.
bool SpringBoard::omits(const std::string& className) const
{
    return std::find(options.omitClasses.begin(), options.omitClasses.end(), className) != options.omitClasses.end();
}

// Host classes register in a fixed order before the frameworks. SBAwayController is skipped when
// omitted, and only one of workspace or display stack is registered, chosen by system version.
void registerHostClasses()
{
    StatusBar::registerClass();
    AlertWindow::registerClass();
    SlidingAlertDisplay::registerClasses();
    LCDBar::registerClass();
    DateView::registerClass();
    LockBar::registerClass();
    registerBulletinClasses();
    registerLockScreenExtras();
    AwayView::registerClass();
    if (wanted("SBAwayController"))
        AwayController::registerClass(springBoard().options.androidLock);
    registerApplicationClasses();
    registerIconClasses();
    registerHardwareClasses();
    if (springBoard().usesWorkspace())
        registerWorkspaceClass();
    else
        registerDisplayStackClass();
    // The phone's frameworks: a profile may leave their classes out as well.
    auto wantedFramework = [](std::string_view name) { return !springBoard().omits(std::string(name)); };
    addressbook::registerAddressBookClasses(wantedFramework);
    media::registerMediaClasses(wantedFramework);
    notes::registerNotesClasses(wantedFramework);
}

std::string deviceTimeText(const char* format)
{
    // Fractions of a second are dropped; gmtime_r formats in UTC.
    std::time_t t = static_cast<std::time_t>(foundation::now());
    std::tm tm {};
    gmtime_r(&t, &tm);
    char text[64];
    // strftime returns 0 when the text needs more than 64 bytes, so an over-long format yields an
    // empty string.
    std::size_t n = std::strftime(text, sizeof text, format, &tm);
    return std::string(text, n);
}

// Always clears asleep. With no lock controller, or one already active, it stops there; otherwise
// it undims the screen and locks, adding the device lock only when a passcode exists.
void lockDevice()
{
    AwayController* c = AwayController::shared();
    springBoard().asleep = false;
    if (!c || c->active)
        return;
    springBoard().screenDimmed = false;
    static const Sel setLocked("setLocked:"), setDeviceLocked("setDeviceLocked:"), activate("activate");
    runtime::send(c, setLocked, true);
    if (springBoard().profile.passcode)
        runtime::send(c, setDeviceLocked, true);
    runtime::send(c, activate);
}

// Unknown identifiers give false. Launching the front application again gives true without showing
// its window again or recording.
bool launchApplication(const std::string& bundleIdentifier)
{
    if (!springBoard().profile.application(bundleIdentifier))
        return false;
    if (springBoard().frontApplication != bundleIdentifier) {
        springBoard().frontApplication = bundleIdentifier;
        showApplicationWindow(bundleIdentifier);
        Trace::shared().record("applicationLaunched", { { "bundleID", bundleIdentifier } });
    }
    return true;
}

// Below 6.0 the pushed display's bundle identifier is launched. From 6.0 the workspace's top
// application is launched and the workspace is told it activated. A missing workspace, an empty
// top or an unknown application does nothing.
void bringChosenApplicationToFront()
{
    static const Sel bundleIdentifier("bundleIdentifier"), topApplication("topApplication"),
        didActivate("_receiveApplicationDidActivate:");
    SpringBoard& sb = springBoard();
    if (!sb.usesWorkspace()) {
        if (runtime::Ref<Object> display = takePushedDisplay())
            launchApplication(runtime::send<std::string>(display, bundleIdentifier));
        return;
    }
    if (!sb.workspace)
        return;
    std::string top = runtime::send<std::string>(sb.workspace, topApplication);
    Application* app = top.empty() ? nullptr : applicationWithIdentifier(top);
    if (!app)
        return;
    launchApplication(top);
    runtime::send(sb.workspace, didActivate, static_cast<Object*>(app));
}

} // namespace host
