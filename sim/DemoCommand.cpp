/*
 * Films a scripted session on a freshly made device and then checks the session against the
 * device's event trace. runDemo builds the device root through runInit and runSettings, boots an
 * in-process device and finds the lock view's icons by their tags. It then drives touches, partly
 * through Finger, while DemoRecorder films frames and keeps captioned moments. Afterwards it waits
 * for the PNG queue, writes a contact sheet of the moments and the trace as JSON lines, and uses
 * missingStep to check that the expected events came in order. The gestures have to run in this
 * sequence, because each one starts from the screen state the previous one left.
 */
#include "sim/DemoCommand.h"

#include "host/Device.h"
#include "platform/foundation/FileManager.h"
#include "platform/services/social/Social.h"
#include "platform/uikit/Window.h"
#include "sim/DemoRecorder.h"
#include "sim/DeviceProfiles.h"
#include "sim/InitCommand.h"
#include "sim/RunCommand.h"
#include "sim/SettingsCommand.h"
#include "sim/scenario/OnScreen.h"
#include "plugins/PluginIdentifiers.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include "core/SystemNames.h"
#include "settings/SettingsStore.h"

namespace ombrel::sim {

namespace fs = std::filesystem;
using quartz::Point;

namespace {

// lockViewIcons picks subviews by these tags: the thumb, the icon row, the folder, the folder's
// applications once it has opened, and the unlock view. The script needs the unlock view to be
// present but never touches it.
constexpr std::int32_t kUnlockTag = 2, kFolderTag = 4, kTrackTag = 400, kLockAppTag = 500, kFolderAppTag = 600;
constexpr std::uint64_t kDemoSeed = 2026; // the same fall at every run
// The same passcode is given to runInit when the device is made and is typed again by
// enterPasscode after the release.
constexpr const char* kDemoPasscode = "1234";

// The lock view's subviews with a tag, back to front.
std::vector<uikit::View*> lockViewIcons(const host::Device& device, std::int32_t tag)
{
    // Only direct children of top-level window subviews whose class is the lock view are searched.
    // The result is therefore in window order, then subview order. It is empty when no lock view
    // is up or no child has the tag.
    std::vector<uikit::View*> found;
    for (uikit::Window* window : device.windows())
        for (const auto& view : window->subviews())
            if (view->className() == ombrel::kLockViewClassName)
                for (const auto& sub : view->subviews())
                    if (sub->tag() == tag)
                        found.push_back(sub.get());
    return found;
}

// Holds a reference to the device, so the device must outlive it. `at` is the finger's current
// point, and each frame of a `to` movement updates it.
struct Finger {
    host::Device& device;
    Point at;
    // Moves in a straight line to `to`, one touch-moved event per frame.
    std::function<void(double)> to(Point target)
    {
        // The start point is taken when `to` is called. The returned lambda captures `this`, so
        // the Finger must still exist while the film call runs it. With from (317, 240), target
        // (170, 240) and f = 0.5, the touch moves to (243.5, 240).
        Point from = at;
        return [this, from, target](double f) {
            at = { float(from.x + (target.x - from.x) * f), float(from.y + (target.y - from.y) * f) };
            device.touchMove(at.x, at.y);
        };
    }
};

// An event the demo must have caused, with one of its fields when that matters
// ("applicationLaunched" bundleID=com.apple.Preferences).
struct Step {
    const char* event;
    const char* field = nullptr;
    const char* value = nullptr;
};

// Whether the trace holds these events in this order; the first one missing, as "event field=value".
std::optional<std::string> missingStep(const std::vector<host::TraceEvent>& trace, const std::vector<Step>& steps)
{
    // `i` carries over between steps, so each search resumes just past the event that matched the
    // previous step. No event can satisfy two steps, and order is enforced. For trace [A, B, A]
    // and steps {A}, {A}, the first match is index 0 and the second is index 2.
    std::size_t i = 0;
    for (const Step& step : steps) {
        bool found = false;
        for (; i < trace.size() && !found; ++i)
            found = trace[i].name == step.event && (!step.field || trace[i].fields.value(step.field, "") == step.value);
        // Stops at the first unmatched step, so later steps are not reported.
        if (!found)
            return std::string(step.event) + (step.field ? std::string(" ") + step.field + "=" + step.value : "");
    }
    return std::nullopt;
}

} // namespace

int runDemo(const DemoOptions& options, std::ostream& out, std::ostream& err)
{
    // Wall time for the whole run, including the init, the filming and the file writes; it is
    // printed as "took" at the end.
    auto started = std::chrono::steady_clock::now();
    const DeviceProfile* profile = findDeviceProfile(options.profile);
    if (!profile) {
        err << "ombrel demo: no device profile \"" << options.profile << "\"\n";
        return 2;
    }
    // An empty root asks for a temporary folder. If making the folder fails, value_or turns the
    // failure into an empty string, which gives status 1.
    bool temporary = options.root.empty();
    std::string root = temporary ? foundation::makeTemporaryFolder("ombrel-demo").value_or("") : options.root;
    if (root.empty()) {
        err << "ombrel demo: cannot make a temporary device root\n";
        return 1;
    }
    // Removes the temporary root on every return from here on, failures included. For a given root
    // it holds an empty string, and the destructor skips empty strings, so a root the caller named
    // is never removed. Removal errors are ignored.
    struct Cleanup {
        std::string root;
        ~Cleanup()
        {
            std::error_code ignored;
            if (!root.empty())
                fs::remove_all(root, ignored);
        }
    } cleanup { temporary ? root : std::string() };

    // runInit's report goes into a string stream that is discarded, so only the demo's own lines
    // reach `out`. Its errors still go to `err`, and any non-zero status is returned as it is.
    std::ostringstream initOut;
    // A passcode and the lock badges: the icons under the thumb show that they will ask for it.
    if (int status = runInit({ root, options.profile, std::string(kDemoPasscode), false, std::nullopt, std::nullopt, { services::SLServiceTypeFacebook, services::SLServiceTypeTwitter } }, initOut, err); status != 0)
        return status;
    std::ostringstream settingsOut;
    // The contacts side view and the lock badges are written into the settings file before the
    // boot, which receives that file's path.
    if (int status = runSettings({ root, "set", "kRightView", plugins::kContactsIdentifier, "", false }, settingsOut, err); status != 0)
        return status;
    if (int status = runSettings({ root, "set", "kLockBadges", "yes", "bool", false }, settingsOut, err); status != 0)
        return status;
    err << "ombrel demo: a fresh " << profile->name << " (" << profile->model << ", " << profile->systemVersion
        << ") in " << root << '\n';

    // A relative default, so it is resolved against the working directory.
    std::string outFolder = options.out.empty() ? std::string("ombrel-demo") : options.out;
    std::string frames = outFolder + "/frames";
    std::error_code error;
    fs::create_directories(frames, error);
    if (error) {
        err << "ombrel demo: cannot make " << frames << ": " << error.message() << '\n';
        return 1;
    }
    // Only frame-*.png files from an earlier run are removed, so other files in the output folder
    // stay.
    for (const auto& entry : fs::directory_iterator(frames, error)) // the frames of an earlier demo
        if (entry.path().filename().string().starts_with("frame-") && entry.path().extension() == ".png")
            fs::remove(entry.path(), error);

    host::BootOptions boot;
    boot.root = root;
    boot.seed = kDemoSeed;
    boot.libraryPath = defaultLibraryPath();
    boot.lockViewClass = ombrel::kLockViewClassName;
    boot.settingsPath = ombrel::kSettingsFilePath;
    // The library path is checked up front, so a missing library gives a clear message instead of
    // a boot failure.
    if (!fs::is_regular_file(*boot.libraryPath)) {
        err << "ombrel demo: no system library at " << *boot.libraryPath << '\n';
        return 1;
    }
    // Made before the boot: it tells the host the artwork's sizes.
    Renderer renderer(defaultArtworkFolder());
    std::unique_ptr<host::Device> device = host::makeInProcessDevice();
    if (host::Status booted = device->boot(boot); !booted) {
        err << "ombrel demo: the device did not boot: " << booted.error << '\n';
        return 1;
    }

    // Frames are handed to this queue for writing. The queue.wait() call near the end blocks until
    // every write has finished and answers how many failed.
    PngQueue queue;
    quartz::Size screen { float(profile->screenWidth), float(profile->screenHeight) };
    DemoRecorder film(*device, renderer, queue, frames, screen);
    // frameCount() + 1 is the number of the next frame, the first one the announced phase will
    // produce.
    auto phase = [&](const char* what) { err << "ombrel demo: " << what << " (frame " << film.frameCount() + 1 << ")\n"; };

    auto thumb = lockViewIcons(*device, kTrackTag);
    auto apps = lockViewIcons(*device, kLockAppTag);
    auto folder = lockViewIcons(*device, kFolderTag);
    auto unlock = lockViewIcons(*device, kUnlockTag);
    // The script moves from the first icon of the row to the last, so the row needs at least two
    // icons.
    if (thumb.empty() || apps.size() < 2 || folder.empty() || unlock.empty()) {
        err << "ombrel demo: the lock screen does not show the thumb, the icon row and the folder\n";
        return 1;
    }

    phase("the lock screen");
    film.frame();
    film.film(0.6);
    film.moment("Locked: the thumb at rest");

    // The contacts panel: pulled in from the right edge, let go (it slides fully in), held a
    // moment, then a tap beside it sends it back.
    phase("pulling the contacts panel in from the right edge");
    // Starts 3 points inside the right edge at mid-height and drags 147 points left over 0.4 s,
    // then lets go so the panel finishes sliding in by itself.
    Finger edge { *device, { screen.width - 3, screen.height / 2 } };
    device->touchDown(edge.at.x, edge.at.y);
    film.film(0.4, edge.to({ screen.width - 150, screen.height / 2 }));
    device->touchUp(edge.at.x, edge.at.y);
    film.film(0.3);
    phase("the contacts panel open");
    film.film(0.8);
    film.moment("Pulled in: the contacts panel");
    phase("the contacts panel going back");
    // A down and an up at x = 40 with no move between them make a tap left of the open panel.
    device->touchDown(40, screen.height / 2);
    device->touchUp(40, screen.height / 2);
    film.film(0.1);
    film.moment("A tap beside it: it slides back");
    film.film(0.5);

    // A message arrives and floats above the list; a swipe to the left clears it.
    phase("a message arriving");
    // The trace check below looks for this title in bulletinShown and bulletinRemoved, so the two
    // strings must stay the same.
    if (host::Status posted = device->postBulletin("com.apple.MobileSMS", "Anna Haro", "Dinner at 8? I booked the place by the river."); !posted) {
        err << "ombrel demo: the message did not arrive: " << posted.error << '\n';
        return 1;
    }
    film.film(0.6);
    film.moment("A message arrives");
    // The cell is looked up by class name only after 0.6 s of film, giving the bulletin time to
    // appear. Only the first cell is used.
    std::vector<quartz::Rect> floatingCells = screenFramesOfClass(*device, "SBAwayBulletinFloatingCell");
    if (floatingCells.empty()) {
        err << "ombrel demo: the message does not float on the lock screen\n";
        return 1;
    }
    phase("swiping the message away");
    const quartz::Rect floating = floatingCells.front();
    // Swipes from 75% to 15% of the cell's width at its vertical middle. For a cell at x = 10 that
    // is 300 wide, the swipe runs from 235 to 55. The moment is taken while the finger is still
    // down.
    Finger swipe { *device, { floating.origin.x + floating.size.width * 0.75f, floating.origin.y + floating.size.height / 2 } };
    device->touchDown(swipe.at.x, swipe.at.y);
    film.film(0.3, swipe.to({ floating.origin.x + floating.size.width * 0.15f, swipe.at.y }));
    film.moment("Swiped to the left");
    device->touchUp(swipe.at.x, swipe.at.y);
    film.film(0.5);

    phase("touching the thumb");
    // The finger stays down from here until the release. Each later `to` continues from wherever
    // the previous movement ended.
    Finger finger { *device, thumb[0]->center() };
    device->touchDown(finger.at.x, finger.at.y);
    film.film(0.4);
    film.moment("Touched: the icons bounce in");

    phase("across the icon row");
    film.film(0.5, finger.to(apps[0]->center()));
    film.film(0.25);
    film.moment("On an icon: it grows, a lock badge shows");
    film.film(0.8, finger.to(apps.back()->center()));
    film.film(0.2);

    phase("onto the folder");
    film.film(0.4, finger.to(folder[0]->center()));
    film.film(0.4);
    film.moment("On the folder: its apps rise");

    phase("up onto a folder application");
    // Looked up only after the finger has rested on the folder, because before that no subview
    // carries this tag.
    auto folderApps = lockViewIcons(*device, kFolderAppTag);
    if (folderApps.empty()) {
        err << "ombrel demo: the folder did not open\n";
        return 1;
    }
    film.film(0.4, finger.to(folderApps.front()->center()));
    film.film(0.3);
    film.moment("Up onto Settings");

    phase("letting go");
    device->touchUp(finger.at.x, finger.at.y);
    film.film(0.2);
    film.moment("Let go: the icons fall away");
    film.film(0.5);
    phase("the passcode");
    // A false answer means no keypad appeared. That ends the run before any unlock frames are
    // filmed.
    if (!device->enterPasscode(kDemoPasscode)) {
        err << "ombrel demo: no passcode keypad came up after the release\n";
        return 1;
    }
    phase("the unlock");
    film.film(0.7);
    film.moment("The passcode unlocks: Settings comes up");

    // Every frame write has to finish before the failures are counted and before the device goes
    // away.
    std::size_t failedWrites = queue.wait();
    std::vector<std::pair<const Picture*, std::string>> sheetFrames;
    // The pairs point into film.moments(), so `film` must outlive the contactSheet call.
    for (const auto& [picture, caption] : film.moments())
        sheetFrames.emplace_back(&picture, caption);
    std::string sheet = outFolder + "/contact-sheet.png";
    bool sheetWritten = writePng(contactSheet(sheetFrames, 3, 320), sheet);
    std::string tracePath = outFolder + "/trace.jsonl";
    std::vector<host::TraceEvent> trace = device->trace();
    {
        std::ofstream traceFile(tracePath);
        for (const host::TraceEvent& event : trace)
            traceFile << host::toJsonLine(event) << '\n';
        if (!traceFile)
            err << "ombrel demo: cannot write " << tracePath << '\n';
    }
    // The state is read before reset() destroys the device. The trace was already taken into its
    // own vector above.
    host::DeviceState state = device->state();
    device.reset();

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // These are the expected events in the order the script causes them: the panel opening and
    // closing, the message shown and removed, then the unlock through the keypad and the Settings
    // launch.
    std::optional<std::string> missing = missingStep(trace,
        { { "lockViewCreated" }, { "lockScreenShown" }, { "notificationPosted", "name", "sideViewDidOpen" },
            { "notificationPosted", "name", "sideViewDidClose" }, { "bulletinShown", "title", "Anna Haro" },
            { "bulletinRemoved", "title", "Anna Haro" }, { "unlockRequested" }, { "passcodeKeypadShown" }, { "unlocked" },
            { "applicationLaunched", "bundleID", "com.apple.Preferences" } });
    // Screen time is frames divided by the frame rate; for example, 300 frames at 30 per second is
    // 10 s.
    out << "ombrel demo: " << profile->name << ", " << film.frameCount() << " frames at " << DemoRecorder::kFramesPerSecond
        << " per second (" << double(film.frameCount()) / DemoRecorder::kFramesPerSecond << " s of screen time)\n";
    out << "  happened      the lock screen came up; the contacts panel came in from the right edge and went\n"
           "                back; a message arrived and a swipe to the left cleared it; the thumb brought the icons in, crossed the row, opened the folder and chose\n"
           "                Settings, each icon with its lock badge; the release rained the icons away, the passcode\n"
           "                unlocked the phone and brought "
        << state.frontApplication.value_or("nothing") << " to the front (" << trace.size() << " events)\n";
    out << "  frames        " << film.framePath(1) << " ... " << film.framePath(film.frameCount()) << '\n';
    out << "  contact sheet " << sheet << '\n';
    out << "  trace         " << tracePath << '\n';
    if (!renderer.missingArtwork().empty())
        out << "  no artwork    " << renderer.missingArtwork().size() << " image names (listed above)\n";
    char took[32];
    std::snprintf(took, sizeof took, "%.1f s", seconds);
    out << "  took          " << took << '\n';
    // The count is the failed frame writes plus one if the contact sheet failed. Write failures
    // are reported before a missing trace step, and both return 1 only after the summary has been
    // printed.
    if (failedWrites || !sheetWritten) {
        err << "ombrel demo: " << failedWrites + (sheetWritten ? 0 : 1) << " pictures could not be written to " << outFolder << '\n';
        return 1;
    }
    if (missing) {
        err << "ombrel demo: the demo did not go as it should: no " << *missing << " in the trace\n";
        return 1;
    }
    return 0;
}

} // namespace ombrel::sim
