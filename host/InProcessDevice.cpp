// The device-control interface over a SpringBoard living in this process.
#include "host/Device.h"
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "host/apps/DisplayStack.h"
#include "host/apps/HomeScreen.h"
#include "host/apps/Workspace.h"
#include "host/hardware/Hardware.h"
#include "host/lockscreen/AwayController.h"
#include "host/lockscreen/Bulletins.h"
#include "host/lockscreen/AwayElements.h"
#include "host/lockscreen/LockScreenLook.h"
#include "host/statusbar/StatusBar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/Shell.h"
#include "platform/foundation/Utf8.h"
#include "platform/foundation/SystemName.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Send.h"
#include "platform/services/MessageUI.h"
#include "platform/services/social/Social.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/Screen.h"
#include <dlfcn.h>
#include <filesystem>

namespace host {

using runtime::Object;
using runtime::Sel;
using uikit::TouchPhase;

namespace {

// Drives a SpringBoard that lives in this same process through the Device interface. boot opens
// the device root and fills the process-wide SpringBoard from the profile and the options. It then
// installs the clock, process-killer and service hooks, registers the host classes and loads the
// optional library. Last it brings up the status bar, the home screen, the stacks or workspace,
// and the lock screen. Most later operations return at once when SpringBoard is killed, work
// inside an autorelease pool and end with observe, so the trace looks at the lock window after
// every change. g_booted is never reset, so only one boot per process can succeed.
bool g_booted = false; // the runtime's classes are process-wide: one boot per process

class InProcessDevice final : public Device {
public:
    // Only the instance that got past openDeviceRoot owns the process-wide state. It drops the
    // display stacks and workspace first, then stops the trace and resets each hook boot
    // installed, ending with the device root. g_booted stays true, so the process cannot boot
    // again.
    ~InProcessDevice() override
    {
        if (!m_owner)
            return;
        SpringBoard& sb = springBoard();
        sb.displayStacks.clear(); // "dealloc" through the runtime
        sb.workspace = nullptr;
        Trace::shared().stopListening();
        foundation::setProcessKiller({});
        foundation::setMachineIdentifier({});
        detachHardware();
        services::setComposeCapabilities({});
        services::setSocialAccounts({});
        foundation::setClockSource({});
        foundation::setDeviceRoot("");
    }

    // Refuses without side effects when a device already booted or the root has no profile. After
    // that this instance owns the process even if the library fails to load; then sb.booted stays
    // false, so touch, crashed and notify treat the device as not booted.
    Status boot(const BootOptions& options) override
    {
        if (g_booted)
            return Status::failure("a device has already booted in this process");
        std::string why;
        std::optional<Profile> profile = openDeviceRoot(options.root, why);
        if (!profile)
            return Status::failure(why);
        // Set only after the profile is read, so a missing root leaves the process free for
        // another boot.
        g_booted = m_owner = true;
        SpringBoard& sb = springBoard();
        sb.options = options;
        sb.profile = *profile;
        foundation::setMachineIdentifier(profile->model); // the kernel's, known before anything loads
        // Either source turns a feature on, and a profile flag cannot turn off what the options
        // asked for: options charging false with profile Charging true gives true.
        sb.options.mediaControls |= profile->mediaControls;
        sb.options.charging |= profile->charging;
        sb.options.androidLock |= profile->androidLock;
        // The live copies start from the merged options; setMediaControlsShowing and setCharging
        // change them later.
        sb.mediaControls = sb.options.mediaControls;
        sb.charging = sb.options.charging;
        // The profile's omitted classes are appended to the options' own list, which
        // SpringBoard::omits searches during registration.
        sb.options.omitClasses.insert(sb.options.omitClasses.end(), profile->omitClasses.begin(), profile->omitClasses.end());
        float w = float(profile->screenWidth), h = float(profile->screenHeight);
        uikit::Screen::main()->setBounds(quartz::makeRect(0, 0, w, h));
        if (options.continuation)
            uikit::RunLoop::main().startAt(options.continuation->time);
        double bootDate = options.bootDate;
        // Wall time is the boot date plus run-loop time. With bootDate 1000 and a continuation
        // saved at 30 seconds, the device reads 1030 right after boot.
        foundation::setClockSource([bootDate] { return bootDate + uikit::RunLoop::main().now(); });
        Trace::shared().listen(options.lockViewClass, options.settingsPath);
        sb.hardware.cameras = profile->cameras;
        // A restart restores the saved hardware and trace events before recording the restart, so
        // the new event follows the old ones.
        if (options.continuation) {
            restoreHardware(sb.hardware, options.continuation->hardware);
            Trace::shared().restore(options.continuation->trace);
            Trace::shared().record("springBoardRestarted", { { "restarts", options.continuation->restarts } });
        }
        attachHardware();
        // The device's own `system`: "killall SpringBoard" ends this SpringBoard.
        foundation::setProcessKiller([](const std::string& name) {
            // Only the first kill of a booted SpringBoard succeeds; another name, an unbooted
            // device or a repeated kill reports false.
            if (name != "SpringBoard" || !springBoard().booted || springBoard().killed)
                return false;
            springBoard().killed = true;
            return true;
        });
        services::setComposeCapabilities({ profile->canSendText, profile->canSendMail });
        services::setSocialAccounts(profile->accounts);
        // The seed is shifted by the restart count, so seed 7 resumed from a continuation with
        // restarts 1 seeds 8, and a restarted SpringBoard does not replay the same random
        // sequence.
        if (options.seed)
            foundation::seedRandom(*options.seed + (options.continuation ? options.continuation->restarts : 0));

        // Registration comes after options and profile are in place, since it reads omitClasses,
        // androidLock and the system version.
        registerHostClasses();
        // The library's initialiser changes the classes registered above, as on the phone.
        if (options.libraryPath) {
            // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL
            // keeps the symbols out of the global namespace, so librarySymbol reaches them only
            // through this handle.
            m_library = ::dlopen(options.libraryPath->c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!m_library) {
                const char* message = ::dlerror();
                return Status::failure(message ? message : "the library did not load");
            }
        }
        // Set only once the library has loaded; from here the kill hook and touches take effect.
        sb.booted = true;
        runtime::AutoreleasePool pool;
        sb.statusBarWindow = uikit::Window::make(quartz::makeRect(0, 0, w, kStatusBarHeight));
        sb.statusBarWindow->setWindowLevel(kStatusBarWindowLevel);
        sb.statusBarWindow->setUserInteractionEnabled(false);
        sb.statusBar = uikit::View::make("UIStatusBar", quartz::makeRect(0, 0, w, kStatusBarHeight));
        // When make yields no view, the status bar window is still shown, empty.
        if (sb.statusBar)
            sb.statusBarWindow->addSubview(sb.statusBar);
        sb.statusBarWindow->setHidden(false);
        makeHomeScreen();
        // Profiles from 6.0 get one workspace, earlier ones get display stacks. A stack that fails
        // to make is left out, so there may be fewer than four.
        if (sb.usesWorkspace()) {
            sb.workspace = makeWorkspace();
        } else {
            // SpringBoard's four stacks: about to activate, active, suspending, suspended.
            for (int i = 0; i < 4; ++i)
                if (auto stack = makeDisplayStack())
                    sb.displayStacks.push_back(stack);
        }
        // Locking runs after every window exists. Any exception is turned into a crash, and
        // crashed reads it through current_exception because it is called inside this handler.
        try {
            lockDevice();
            observe();
        } catch (...) {
            // A lock screen that cannot come up: SpringBoard dies at start, as a phone in a crash loop.
            crashed();
        }
        // Boot reports success even when the lock screen crashed; the crash shows in
        // state().springBoardKilled and in the trace.
        return {};
    }

    // Rereads the settings file before locking; lockDevice does nothing more than clear asleep
    // when the lock screen is already active.
    void lock() override
    {
        if (killed())
            return;
        runtime::AutoreleasePool pool;
        Trace::shared().observeSettingsFile();
        lockDevice();
        observe();
    }

    // Every phase goes through touch, which drops it while killed, unbooted or asleep.
    bool touchDown(double x, double y) override { return touch(TouchPhase::Began, x, y); }
    bool touchMove(double x, double y) override { return touch(TouchPhase::Moved, x, y); }
    bool touchUp(double x, double y) override { return touch(TouchPhase::Ended, x, y); }
    bool touchCancel(double x, double y) override { return touch(TouchPhase::Cancelled, x, y); }

    // Time advances only for positive seconds; zero or a negative value still refreshes the clock,
    // rereads the settings file and observes.
    void wait(double seconds) override
    {
        if (killed())
            return;
        runtime::AutoreleasePool pool;
        if (seconds > 0)
            uikit::RunLoop::main().advanceBy(seconds);
        if (AwayController* c = AwayController::shared(); c && c->awayView)
            c->awayView->updateClock();
        // Another program's writes are looked for as time passes, not after every touch.
        Trace::shared().observeSettingsFile();
        observe();
    }

    // Returns false only when the keypad is not showing. A wrong code still returns true and
    // reaches the controller as NO, and with no passcode in the profile every code counts as
    // wrong.
    bool enterPasscode(const std::string& code) override
    {
        if (killed())
            return false;
        runtime::AutoreleasePool pool;
        AwayController* c = AwayController::shared();
        if (!c || !c->keypadShown())
            return false;
        const auto& passcode = springBoard().profile.passcode;
        static const Sel finished("_finishedUnlockAttemptWithStatus:");
        runtime::send(c, finished, passcode && *passcode == code);
        observe();
        return true;
    }

    bool dismissKeypad() override
    {
        if (killed())
            return false;
        runtime::AutoreleasePool pool;
        AwayController* c = AwayController::shared();
        if (!c || !c->keypadShown())
            return false;
        static const Sel showLock("setShowingDeviceLock:animated:");
        // NO for showing and YES for animated: the keypad is taken away with animation.
        runtime::send(c->awayView, showLock, false, true);
        observe();
        return true;
    }

    bool typeText(const std::string& text) override
    {
        if (killed())
            return false;
        runtime::AutoreleasePool pool;
        // False when the keyboard takes no text; on success layout runs so observe sees the
        // updated views.
        if (!uikit::Keyboard::typeText(text))
            return false;
        uikit::Application::shared().layoutIfNeeded();
        observe();
        return true;
    }

    bool closeCamera() override
    {
        if (killed())
            return false;
        runtime::AutoreleasePool pool;
        AwayController* c = AwayController::shared();
        if (!c || !c->cameraShowing)
            return false;
        static const Sel remove("_removeCameraPreviewViews"), tearDown("_tearDownCameraPreview");
        runtime::send(c, remove);
        runtime::send(c, tearDown);
        observe();
        return true;
    }

    Status postBulletin(const std::string& app, const std::string& title, const std::string& message) override
    {
        // Both notifications go through notify, which fails when killed or when the lock screen is
        // not up, and otherwise returns the delivery's own Status.
        return notify([&](Object* list) { return host::postBulletin(list, app, title, message); });
    }

    Status showSystemAlert(const std::string& text) override
    {
        return notify([&](Object* list) { return host::showSystemAlert(list, text); });
    }

    void setAssistantShowing(bool showing) override
    {
        // Unlike the setters below, nothing in SpringBoard stores this, so without a lock view the
        // call leaves no lasting effect.
        withLockView([showing](AwayView& view) { showAssistant(view, showing); });
    }

    void setMediaControlsShowing(bool showing) override
    {
        if (killed())
            return;
        // Stored before the view changes, so state() reports it even when no lock view is up.
        springBoard().mediaControls = showing;
        withLockView([showing](AwayView& view) { showMediaControls(view, showing, true); });
    }

    void setCharging(bool charging) override
    {
        if (killed())
            return;
        springBoard().charging = charging;
        withLockView([charging](AwayView& view) { showChargingView(view, charging); });
    }

    void setRemotePluginShowing(bool showing) override
    {
        if (killed())
            return;
        springBoard().remotePlugin = showing;
        withLockView([showing](AwayView& view) { showRemotePlugin(view, showing); });
    }

    // Records a crash only once and only while booted. Called inside a catch handler, it records
    // the exception: name and reason for foundation::Exception, what() for another std::exception,
    // nothing otherwise. Outside a handler current_exception is null, and the event gets empty
    // fields.
    void crashed() override
    {
        SpringBoard& sb = springBoard();
        if (!sb.booted || sb.killed)
            return;
        nlohmann::json fields = nlohmann::json::object();
        try {
            if (std::exception_ptr current = std::current_exception())
                std::rethrow_exception(current);
        } catch (const foundation::Exception& e) {
            // Reasons are repaired to UTF-8 so invalid bytes can be stored in the JSON event.
            fields = { { "name", e.name() }, { "reason", foundation::repairedUTF8(e.reason()) } };
        } catch (const std::exception& e) {
            fields = { { "reason", foundation::repairedUTF8(e.what()) } };
        } catch (...) {
        }
        foundation::reportUncaughtException();
        Trace::shared().record("springBoardCrashed", std::move(fields));
        // Set after recording; from here every killed() check stops its operation and the process
        // killer reports false.
        sb.killed = true;
    }

    DeviceState state() const override
    {
        const SpringBoard& sb = springBoard();
        DeviceState s;
        s.booted = sb.booted;
        s.time = uikit::RunLoop::main().now();
        s.date = foundation::now();
        // The lock controller is read only once booted; before that locked, keypad and camera all
        // read false.
        AwayController* c = sb.booted ? AwayController::shared() : nullptr;
        s.locked = c && c->active;
        s.passcodeKeypadShown = c && c->keypadShown();
        s.cameraShowing = c && c->cameraShowing;
        s.screenDimmed = sb.screenDimmed;
        s.asleep = sb.asleep;
        s.frontApplication = sb.frontApplication;
        s.systemVersion = sb.profile.systemVersion;
        s.screenWidth = sb.profile.screenWidth;
        s.screenHeight = sb.profile.screenHeight;
        // Only cameras with a flash appear as torches, each with its position and torch mode.
        for (const services::CaptureHardware& camera : sb.hardware.cameras)
            if (camera.hasFlash)
                s.torches.emplace_back(camera.position, camera.torchMode);
        s.brightness = decimal(sb.hardware.brightness);
        s.brightnessOverlayShown = brightnessOverlayShown();
        s.wifi = sb.hardware.wifi;
        s.bluetooth = sb.hardware.bluetooth;
        s.airplaneMode = sb.hardware.airplaneMode;
        s.doNotDisturb = sb.hardware.doNotDisturb;
        s.springBoardKilled = sb.killed;
        if (c && c->awayView) {
            s.bulletins = shownBulletins(c->awayView->bulletinController);
            s.bulletinList = bulletinListState(c->awayView->bulletinController);
        }
        s.mediaControls = sb.mediaControls;
        s.charging = sb.charging;
        if (sb.booted)
            describeLockScreen(s);
        return s;
    }

    // restarts counts this SpringBoard: 1 after a first boot, and one more than the continuation
    // it resumed from, e.g. 3 after resuming one with 2. Time, trace and hardware are what boot
    // restores from it.
    Continuation continuation() const override
    {
        const SpringBoard& sb = springBoard();
        Continuation c;
        c.time = uikit::RunLoop::main().now();
        c.trace = Trace::shared().events();
        c.hardware = toJson(sb.hardware);
        c.restarts = (sb.options.continuation ? sb.options.continuation->restarts : 0) + 1;
        return c;
    }

    std::vector<TraceEvent> trace() const override { return Trace::shared().events(); }

    // Raw pointers into the application's windows, valid only while the application keeps them.
    std::vector<uikit::Window*> windows() const override
    {
        std::vector<uikit::Window*> out;
        for (const auto& w : uikit::Application::shared().windows())
            out.push_back(w.get());
        return out;
    }

    // Null without a loaded library or when dlsym does not find the name.
    void* librarySymbol(const char* name) const override { return m_library ? ::dlsym(m_library, name) : nullptr; }

private:
    static bool killed() { return springBoard().killed; }

    // Changes the lock view on screen, if any, then looks at the lock window as every operation does.
    template<class F>
    void withLockView(F change)
    {
        if (killed())
            return;
        runtime::AutoreleasePool pool;
        AwayController* c = AwayController::shared();
        if (c && c->awayView)
            change(*c->awayView);
        observe();
    }

    // The phone's hardware layer: it wakes the screen and notes user activity, then hands the raw
    // touch to the platform's router, which picks the window and the view.
    bool touch(TouchPhase phase, double x, double y)
    {
        // The pool is made before the checks, so it also covers the early returns.
        runtime::AutoreleasePool pool;
        SpringBoard& sb = springBoard();
        if (!sb.booted || sb.killed)
            return false;
        if (sb.asleep) {
            // The simulated phone has no buttons: a touch on the dark screen stands for the press
            // that wakes it, and is not delivered.
            if (phase == TouchPhase::Began)
                wake();
            return false;
        }
        uikit::Application& app = uikit::Application::shared();
        if (phase == TouchPhase::Began) {
            // One finger: the touch still in progress ends before the activity of the new one.
            app.cancelTouch();
            // Only a Began touch counts as activity, and only while the lock controller is active.
            if (AwayController* c = AwayController::shared(); c && c->active)
                c->noteUserActivity();
        }
        // Returns whether the router delivered the touch; observe runs either way.
        bool delivered = app.sendTouch(phase, { float(x), float(y) });
        observe();
        return delivered;
    }

    // The bulletin board delivers to the lock screen's list, the only one the simulated phone has.
    template<class Deliver>
    Status notify(Deliver deliver)
    {
        // Fails with a reason when killed, before boot, or without an active lock view; otherwise
        // the deliverer gets the lock view's bulletin controller.
        if (killed())
            return Status::failure("SpringBoard was killed");
        runtime::AutoreleasePool pool;
        AwayController* c = springBoard().booted ? AwayController::shared() : nullptr;
        if (!c || !c->active || !c->awayView)
            return Status::failure("the lock screen is not up");
        Status done = deliver(c->awayView->bulletinController.get());
        observe();
        return done;
    }

    // A press on a dark or dimmed screen only wakes it. An unlocked, lit screen with an
    // application in front closes that application, and a lit lock screen only observes.
    void pressHome() override
    {
        if (killed())
            return;
        runtime::AutoreleasePool pool;
        SpringBoard& sb = springBoard();
        if (sb.asleep || state().screenDimmed) {
            wake();
        } else if (!state().locked && sb.frontApplication) {
            // Copied before the reset so the trace event can still name the application.
            const std::string closed = *sb.frontApplication;
            sb.frontApplication.reset();
            hideApplicationWindow();
            Trace::shared().record("applicationClosed", { { "bundleID", closed } });
        }
        observe();
    }

    // Clears asleep only; screenDimmed is left as it is.
    static void wake()
    {
        springBoard().asleep = false;
        if (AwayController* c = AwayController::shared(); c && c->active)
            c->noteUserActivity();
    }

    // Passes the lock window to the trace, or null when there is no lock controller.
    void observe()
    {
        AwayController* c = AwayController::shared();
        Trace::shared().observeLockViews(c ? c->window.get() : nullptr);
    }

    // Set by the boot that got past the profile; the destructor resets process-wide state only
    // when it is set.
    bool m_owner = false;
    void* m_library = nullptr;
};

} // namespace

// Each call makes a new device, but only the first one to boot in the process can succeed.
std::unique_ptr<Device> makeInProcessDevice() { return std::make_unique<InProcessDevice>(); }

} // namespace host
