#pragma once
// The device-control interface: the one small surface through which the command and the tests
// drive a simulated phone. Everything in and out is a plain value (numbers, strings, JSON), so the
// simulated SpringBoard can later run in a child process with the command as its launchd; the
// in-process implementation drives a host living in this process.
//
// Time is the run loop's virtual clock: nothing moves between calls; wait() advances the clock and
// runs, in time order, the timers, animations and completions that fall due.
//
// One in-process device per process: the runtime's classes and method tables are process-wide, and
// a restart must never reuse them, so a fresh SpringBoard needs a fresh process.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace uikit {
class Window;
}

namespace host {

// 2013-01-15 09:41:00 UTC: the wall-clock date at virtual time 0, so stamps are reproducible.
inline constexpr double kBootDate = 1358242860;

// One line of the event trace: {"t": seconds, "event": name, ...fields}.
struct TraceEvent {
    double t = 0;        // virtual seconds since boot
    std::string name;
    nlohmann::json fields = nlohmann::json::object();
};
nlohmann::ordered_json toJson(const TraceEvent&);
std::string toJsonLine(const TraceEvent&); // one line, no newline
std::optional<TraceEvent> traceEventFromJson(const nlohmann::json&);

// What a SpringBoard that was killed leaves for the one launchd starts after it: the phone's
// clock, the trace so far (the phone's history outlives its processes) and the hardware, whose
// torch and radios stay as they were. Plain values, so it can cross into a fresh process.
struct Continuation {
    double time = 0;                  // virtual seconds since the first boot
    std::vector<TraceEvent> trace;
    nlohmann::json hardware = nlohmann::json::object();
    std::uint32_t restarts = 0;       // SpringBoard restarts so far, this one included
};
nlohmann::json toJson(const Continuation&);
std::optional<Continuation> continuationFromJson(const nlohmann::json&);

struct BootOptions {
    std::string root;                       // the device root folder (host path)
    std::optional<std::string> libraryPath; // the system library to dlopen; nothing: stock SpringBoard
    bool mediaControls = false;             // the away controller answers isShowingMediaControls YES
    bool charging = false;                  // the lock screen shows the charging view
    bool androidLock = false;               // the away controller gains isAndroidLockEnabled (YES)
    std::vector<std::string> omitClasses;   // host classes left out, e.g. "BKSWorkspace"
    double bootDate = kBootDate;            // wall-clock seconds since 1970 at virtual time 0
    std::optional<std::uint64_t> seed;      // seeds what the device draws at random (ombrel run --seed);
                                            // nothing: different every run
    // What the trace watches for in the loaded system, whose names the host does not know: a view
    // of this class appearing in or leaving the lock window is lockViewCreated / lockViewDestroyed;
    // a replacement of the file at this device path is settingsWritten. Empty: not watched.
    std::string lockViewClass;
    std::string settingsPath;
    // A restart of SpringBoard: boots as the phone does after launchd started it again (the
    // trace gains springBoardRestarted); the device's random draws are seeded anew from `seed`
    // and the restart count, so a replay draws the same.
    std::optional<Continuation> continuation;
};

struct Status {
    bool ok = true;
    std::string error; // why, when not ok
    explicit operator bool() const { return ok; }
    static Status failure(std::string why) { return { false, std::move(why) }; }
};

// A notification on the lock screen, in the list's order (newest first): an application's bulletin,
// or a system alert (its text as the title, no application).
struct ShownBulletin {
    bool alert = false;
    std::string app, title, message;
    bool floating = false; // alone in the floating cell above the list
};
// The notification list's view as set (frame in the lock view's points).
struct BulletinListState {
    double x = 0, y = 0, width = 0, height = 0;
    bool hidden = true;
    double alpha = 1;
};
// What the lock screen's stock elements show, as plain values (32-bit values as their shortest
// decimal). Frames are in the superview's points: the status bar's in its window, the top bar's
// and the other elements' in the lock view, a label's in the date view.
struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Frame&) const = default;
};
struct Colour {
    double red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const Colour&) const = default;
};
struct StatusBarLook {
    std::int32_t style = 0;       // 0 default grey, 1 black translucent, 2 black opaque
    Frame frame;
    bool hidden = false;
    double backgroundAlpha = 1;   // the background view's
    std::optional<Colour> backgroundColor; // the bar's own; nothing when it has none or it is clear
};
struct LabelLook {
    std::string text, font;       // font: its name, "" for none
    double size = 0;              // points
    Colour colour;
    Frame frame;
    bool hidden = false;
    double alpha = 1;
};
struct TopBarLook {
    Frame frame;
    double alpha = 1;
    bool hidden = false;
    std::string image;            // the bar's image name, "" for none or a nameless one
    std::vector<LabelLook> labels; // the date view's labels, back to front
};
struct LockScreenLook {
    std::optional<TopBarLook> topBar;
    double wallpaperAlpha = 1;
    std::optional<Frame> chargingView;
    std::string chargingImage;
    std::optional<Frame> assistantBar;
    std::vector<std::string> plugins;    // the class of each plug-in shown, back to front
};

struct DeviceState {
    double time = 0;                          // virtual seconds since boot
    double date = 0;                          // wall-clock seconds since 1970
    bool booted = false;
    bool locked = false;                      // the lock screen is up (or animating out)
    bool passcodeKeypadShown = false;
    bool screenDimmed = false;
    bool asleep = false;                      // the screen went off after dimming
    bool cameraShowing = false;
    std::optional<std::string> frontApplication; // bundle identifier; nothing on the home screen
    std::string systemVersion;                // "6.1"
    double screenWidth = 0, screenHeight = 0; // points
    // The hardware: the torch mode (0 off, 1 on, 2 auto) of each camera with a torch, by position;
    // the screen's brightness (the backlight level below 6.0), 0 to 1, and whether its overlay
    // shows; the radios; the do-not-disturb override.
    std::vector<std::pair<std::string, std::int32_t>> torches;
    double brightness = 0;
    bool brightnessOverlayShown = false;
    bool wifi = false, bluetooth = false, airplaneMode = false;
    bool doNotDisturb = false;
    // SpringBoard was killed ("killall SpringBoard"): the device takes nothing more until launchd
    // starts a new SpringBoard from `continuation()` in a fresh process.
    bool springBoardKilled = false;
    // The lock screen's notifications and its list; none without a lock screen.
    std::vector<ShownBulletin> bulletins;
    std::optional<BulletinListState> bulletinList;
    // Music playing (its controls show on the lock screen) and the charger plugged in.
    bool mediaControls = false;
    bool charging = false;
    std::optional<StatusBarLook> statusBar;   // nothing without a status bar
    std::optional<LockScreenLook> lockScreen; // nothing without a stock lock view
};

class Device {
public:
    virtual ~Device() = default;

    // Sets the device root, reads the profile, starts the clock, registers SpringBoard's classes,
    // loads the library when asked (its initialiser changes the registered classes), builds the
    // status bar, then locks. Fails (nothing else happens) on a second boot, a folder without a
    // readable device profile, or a library that does not load.
    virtual Status boot(const BootOptions&) = 0;

    virtual void lock() = 0;

    // One finger, in screen points.
    virtual bool touchDown(double x, double y) = 0;
    virtual bool touchMove(double x, double y) = 0;
    virtual bool touchUp(double x, double y) = 0;
    virtual bool touchCancel(double x, double y) = 0;

    // Advances the virtual clock by that many seconds (not negative).
    virtual void wait(double seconds) = 0;

    // Types the code on the passcode keypad and submits it; false when no keypad is shown.
    virtual bool enterPasscode(const std::string& code) = 0;
    // Slides the passcode keypad away without unlocking; false when none is shown.
    virtual bool dismissKeypad() = 0;
    // Closes the camera opened from the lock screen; false when it is not showing.
    virtual bool closeCamera() = 0;
    // Types on the keyboard into the view that has it, character by character as the keys would
    // (a line feed is the return key), then lets the screen lay out; false, nothing typed, when no
    // keyboard shows (no view that takes text is first responder).
    virtual bool typeText(const std::string& text) = 0;
    // A notification arrives on the lock screen: a bulletin of an installed application (a title
    // needed, the message may be empty), or a system alert with a text. Refused (nothing shown)
    // when the lock screen is not up: notifications arriving while unlocked are not kept for the
    // next lock screen. Text that is not UTF-8 shows with U+FFFD in place of the bad bytes.
    virtual Status postBulletin(const std::string& app, const std::string& title, const std::string& message) = 0;
    virtual Status showSystemAlert(const std::string& text) = 0;
    // The voice assistant comes up over the lock screen (home button held) or goes away.
    virtual void setAssistantShowing(bool) = 0;
    // Music starts or stops playing: the lock screen shows its controls or takes them away (and
    // so does every later lock screen).
    virtual void setMediaControlsShowing(bool) = 0;
    // The charger is plugged in or out: the lock screen's charging view comes or goes.
    virtual void setCharging(bool) = 0;
    // The other stock lock-screen plug-in is wanted on the lock screen, or no longer.
    virtual void setRemotePluginShowing(bool) = 0;
    // The home button: wakes a dark or dimmed screen; with the lock screen gone, the application
    // in front goes away to the home screen (applicationClosed). On the lock screen it does
    // nothing more.
    virtual void pressHome() = 0;

    // An exception escaped what SpringBoard was doing; call it from the handler that caught it.
    // As on the phone, the process's uncaught-exception handler reports it (a loaded library's
    // writes its crash entry) and SpringBoard dies: the trace gains springBoardCrashed {name,
    // reason}, and the device takes nothing more until launchd starts a new SpringBoard from
    // `continuation()`, as after a kill.
    virtual void crashed() = 0;

    virtual DeviceState state() const = 0;

    // The event trace since boot, in order.
    virtual std::vector<TraceEvent> trace() const = 0;

    // What the next SpringBoard starts from (meaningful once SpringBoard was killed).
    virtual Continuation continuation() const = 0;

    // In-process only: the visible uikit windows back to front (for dumps and snapshots), and a
    // symbol of the loaded library (nothing when none is loaded). A child-process device answers
    // the dump as JSON instead.
    virtual std::vector<uikit::Window*> windows() const = 0;
    virtual void* librarySymbol(const char* name) const = 0;
};

// The simulated SpringBoard in this process.
std::unique_ptr<Device> makeInProcessDevice();

} // namespace host
