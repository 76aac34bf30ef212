#pragma once
// The fuzzer's alphabet: random scenario lines made one at a time from what the device shows (the
// lock view's icons, the keypad, the camera), so a sequence is a scenario `ombrel run` replays.
//
//   lock | down/move/up X Y | tap X Y | cancel | wait S | passcode RIGHT/WRONG (keypad up) | dismiss
//   (keypad up) | closecamera (camera up) | set KEY VALUE | setraw KEY KIND VALUE |
//   garbage-settings ... | sheet TITLE (a sheet up) | compose send/cancel (a compose sheet up, a
//   Facebook or Twitter sheet among them) |
//   scroll DY (the last touch on a panel's list)
//
// Gestures on the date header (taps, double taps, holds, fast swipes) run the quick actions the
// gesture codes and widget lists bind; while a brightness panel shows, its slider is dragged
// (FuzzQuickActions.cpp).
//
// Most sequences start by choosing the side panels (the delivered plug-ins, none, or one that is
// not installed) and relocking, so the lock view loads them. Panels are then pulled in from both
// edges by drags that stop at and around the release thresholds, tapped (rows, beside the panel),
// scrolled, and the sheets they bring up answered. Some bind a single tap on the date header to a
// Facebook or Twitter widget (the fuzzed phone has both accounts), tap the header now and then and
// post or cancel the sheet that comes up.
//
// Points come from the track zone, the thumb, every icon and lock button, the folder column and its
// exact borders, the edge strips, outside the screen and its exact edges. Gestures as a finger
// makes them (down on the thumb, moves toward icons, up) come often, so unlock, camera and launch
// paths are reached.

#include "host/Device.h"
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>

namespace uikit {
class Slider;
}

namespace ombrel::sim {

class EventGenerator {
public:
    // `fixedSettings`: the sequence changes no setting (no `set`, `setraw`, `garbage-settings`,
    // panel, gesture or policy choices, no Settings application), so what it reaches is what the
    // phone's settings offer (`ombrel fuzz --settings`).
    EventGenerator(std::uint64_t seed, std::optional<std::string> passcode, bool fixedSettings = false);

    // The next line for the device as it is now.
    std::string next(const host::Device&);

    struct Point {
        double x = 0, y = 0;
    };

private:
    std::string touch(const char* verb, Point);
    void chooseQuickNote();
    void choosePanels();
    void chooseSocialGesture();
    std::optional<std::string> panelLine(const host::Device&);
    std::optional<std::string> socialSheetLine(const host::Device&);
    void planPull(const host::Device&);
    std::string panelChoice();
    std::string gestureLine(const host::Device&);
    void chooseQuickActions();
    // Now and then an allowed-while-locked policy (FuzzPolicy.cpp), drawn apart from the main
    // stream so the sequences without one play as before.
    void choosePolicy(std::uint64_t seed);
    // Now and then the lock badges turned on (FuzzPolicy.cpp), drawn apart from the main stream too.
    void chooseLockBadges(std::uint64_t seed);
    // A visit to the Settings application (FuzzSettingsApp.cpp): the changes its row-list pages
    // offer, and one to three of them queued with a relock.
    struct PaneChange {
        std::vector<std::string> path; // the page's titles from the Settings application's first page
        std::string verb;              // tap, slide or type
        std::vector<std::string> words; // the row (a slider's: the label above it)
        std::vector<std::string> choices; // a choice row's titles, one to tap
        double minimum = 0, maximum = 1;  // a slider's range
    };
    std::vector<PaneChange> paneChanges();
    void queueSettingsVisit();
    void planHeaderGesture(const host::Device&);
    bool planSliderDrag(const host::Device&);
    static uikit::Slider* sliderOnScreen(const host::Device&);
    void planGesture();
    Point randomPoint(const host::Device&);
    Point targetPoint(const host::Device&, std::int32_t tag);
    // A line for the quick note when its card shows: text typed, "Save" or "Cancel".
    std::optional<std::string> noteLine(const host::Device&);
    std::optional<std::string> notificationLine(const host::Device&);
    bool planListSwipe(const host::Device&);
    std::string setLine();
    std::string widgetsLine(bool everyCode = false);
    double numberFor(const std::string& key);
    std::string setRawLine();
    std::string garbageLine();
    std::string waitLine();
    std::string phoneStateLine();
    double uniform(double from, double to);
    bool chance(double p);
    std::size_t pick(std::size_t n);

    std::mt19937_64 m_random;
    std::optional<std::string> m_passcode;
    bool m_down = false;
    Point m_finger;
    // A gesture in progress: tags to move toward, one move at a time.
    struct Leg {
        std::int32_t tag;
        int moves;
    };
    std::deque<Leg> m_legs;
    int m_movesDone = 0;
    Point m_legFrom;
    bool m_gestureActive = false;
    bool m_pauseNext = false;
    bool m_socialGesture = false; // the tap is bound to a Facebook or Twitter widget
    bool m_gesturesBound = false; // a set line bound a gesture code: header gestures come more often
    bool m_settingsVisit = false; // this sequence visits the Settings application once
    bool m_fixedSettings = false;
    std::deque<std::string> m_queued; // lines planned ahead, played before anything else
};

// The end of every sequence, one line at a time: the finger lifted, a second's rest, the settled
// check, the unlockable check (lock, unlock as a person would), lock and the relocked check.
// Nothing once done.
class SequenceEnding {
public:
    // `finger`: where the finger is down after the lines so far; nothing when it is up.
    std::optional<std::string> next(std::optional<EventGenerator::Point> finger);

private:
    bool m_started = false;
    std::deque<std::string> m_queue;
};

// The text of a number in a scenario line, short (lines are played as read back from their text).
std::string numberText(double);

} // namespace ombrel::sim
