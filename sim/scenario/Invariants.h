#pragma once
// The lock screen's invariants, checked after every step of a fuzzed sequence (and of any scenario
// with an `invariants` line):
//
//   1 passcode   with a passcode, `unlocked` only after `unlockAttemptFinished success=true` that
//                followed the last `unlockRequested` / `passcodeKeypadShown`
//   2 launch     `applicationLaunched` only after the `unlocked` that completes its unlock, and never
//                for the application of an unlock that was abandoned (keypad dismissed)
//   3 crash      no crash, sanitizer report, escaping exception or hang (seen by the fuzzer), and no
//                `springBoardCrashed` (an exception escaped into SpringBoard)
//   4 settled    with the finger up and the animations over, the lock view is not tracking and a
//                touch on its thumb starts tracking (unless unlocking, unlocked, the camera is up, a
//                side or brightness panel shows, or a sheet or a quick note is on screen)
//   5 settings   the settings file parses as a dictionary (bytes a step wrote on purpose excepted
//                while they last), and every default key the system wrote has the default's kind
//   6 relocked   lock, unlock, lock ends locked with exactly one lock view in the alert window
//   7 leaks      the sanitizer's leak check is clean (seen by the fuzzer)
//   8 unlockable whatever the settings, a person can unlock: with the lock view up, a drag from the
//                thumb's rest centre onto the unlock button (then the passcode); with the system
//                off or the stock slider bar shown, the stock knob slid to the end (a sheet or a
//                quick note on screen cancelled, an open panel closed by a tap beside it and a
//                brightness panel taken away by a tap above it first)
//   9 parked     after lock, unlock, lock both panels stand parked outside their edges, no panel
//                of theirs shows anywhere on screen, and no action or compose sheet is on screen
//  10 panel      `unlocked` never follows a panel's action (`actionSheetShown`, `callDialled`,
//     actions    `messageComposeShown`, `mailComposeShown`, `composeFinished`, `musicPlaying`)
//                without an unlock asked for after it
//  11 restarted  a SpringBoard started again after "killall SpringBoard" comes up locked, with
//                exactly one lock view in the alert window (none with the system off)
//  12 quick      `unlocked` never follows a quick action (`torchChanged`, `brightnessChanged`,
//     actions    `radioChanged`, `doNotDisturbRequested`, `noteSaved`, `noteSaveFailed`,
//                `socialSheetShown`, `socialSheetFinished`, `springBoardRestarted`) without an unlock
//                asked for after it
//  13 quick note the quick note only ever creates notes: its note view comes up empty, never
//                showing an existing note
//  14 notes      the Notes store is never torn: it opens, passes SQLite's integrity check, and
//     store      every note has its body
//  15 status bar  unlocked, the status bar is the stock one again, whatever the lock screen did to
//                it: the home screen's style (0), at the top (y 0), shown, its background at full
//                opacity and no colour of its own
//  16 locked     an action whose allowed-while-locked policy is ask-first or refused never runs
//     actions    (`actionRan`) before the right passcode: only as the one asked for
//                (`actionAsked`), after `unlockAttemptFinished success=true` followed; with no
//                passcode on the phone, asking first has nobody to ask and a refused action never runs
//  17 lock badge at most one lock badge shows, and only on a phone with a passcode while the finger
//                holds the thumb on an icon
//
// OMBREL_FUZZ_INJECT (a testing aid, for the fuzzer's own tests): "N:EVENT" makes invariant N fail
// after any step that recorded trace event EVENT; "crash:EVENT" aborts the process there.

#include "host/Device.h"
#include "sim/scenario/NoteChecks.h"
#include "platform/quartz/Geometry.h"
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace uikit {
class View;
}

namespace ombrel::sim {

inline constexpr int kInvariantCount = 17;

struct Violation {
    int invariant = 0; // 1 to kInvariantCount
    std::string what;
};

// The subviews with that tag of the lock view on screen, back to front (none without one).
std::vector<uikit::View*> lockViewSubviews(const host::Device&, std::int32_t tag);

// A side's panel as the library reports it: its class (the plug-in's), its frame in the lock view,
// and the lock view's width its parked and open positions depend on.
struct SidePanel {
    bool left = false;
    std::string className;
    quartz::Rect frame;
    double lockViewWidth = 0;
    bool showing() const { return left ? frame.origin.x > -frame.size.width : frame.origin.x < lockViewWidth; }
};
// The panels of the lock view on screen (none without one).
std::vector<SidePanel> sidePanels(const host::Device&);

// "invariant 4 (settled): what".
std::string violationText(const Violation&);
const char* invariantName(int);

class InvariantChecker {
public:
    // Reads the device's passcode from the root's Device.plist (the device root must be set).
    InvariantChecker();

    // After a step: the events it recorded and the settings file.
    std::optional<Violation> afterStep(host::Device&);

    // Invariant 4, with the finger up: touches the thumb (down, then cancelled, then a second's
    // wait) when the lock view should take touches.
    std::optional<Violation> checkSettled(host::Device&);
    // Invariants 6 and 9, after lock, unlock, lock.
    std::optional<Violation> checkRelocked(const host::Device&);
    // Invariant 8: brings up the plain lock screen (camera closed, keypad dismissed, locked, screen
    // awake), unlocks as a person would and answers whether the phone unlocked.
    std::optional<Violation> checkUnlockable(host::Device&);

    // Invariant 11, as a new SpringBoard has come up after a restart.
    std::optional<Violation> checkRestarted(const host::Device&);

    // What a checker of the next SpringBoard goes on from, and taking it up (the passcode is read
    // from the root again).
    nlohmann::json state() const;
    void restore(const nlohmann::json&);

    // The step wrote these bytes over the settings file on purpose / a value of a kind of its own.
    void settingsGarbled(std::string bytes);
    void settingWrittenRaw(const std::string& key);

private:
    std::optional<Violation> scanTrace(host::Device&);
    std::optional<Violation> checkSettingsFile();
    std::optional<Violation> checkNotesStore();
    std::optional<Violation> checkStatusBarRestored(const host::Device&);
    std::optional<Violation> checkLockBadge(const host::Device&);
    std::optional<Violation> injected(const host::TraceEvent&) const;
    std::optional<Violation> checkParked(const host::Device&);
    std::optional<Violation> checkLockedAction(const host::TraceEvent&, const std::string& at);

    std::optional<std::string> m_passcode;
    std::size_t m_seen = 0;
    bool m_authorised = false;        // a right passcode answered the outstanding request
    bool m_unlockedSinceLock = false;
    bool m_successSinceRequest = false;
    std::optional<std::string> m_requestApplication; // pending at the last unlock request
    std::set<std::string> m_abandoned;
    std::optional<std::string> m_panelActionSinceRequest; // the last panel action's event since an unlock was asked
    std::optional<std::string> m_quickActionSinceRequest; // the same for quick actions
    std::optional<std::string> m_askedAction; // held by the locked-action door since actionAsked
    bool m_askedAuthorised = false;           // and a right passcode came after it
    bool m_ranAsAsked = false;                // it ran; its unlock goes on
    std::optional<std::string> m_garbage; // bytes written on purpose, while the file holds them
    std::set<std::string> m_rawKeys;
    struct FileStamp {
        ino_t inode = 0;
        off_t size = -1;
        std::int64_t changed = 0;
        bool operator==(const FileStamp&) const = default;
    };
    std::optional<FileStamp> m_checkedFile;
    std::optional<FileStamp> m_checkedNotes; // the Notes store as last found whole
    std::string m_inject;
    QuickNoteWatch m_noteWatch;
};

} // namespace ombrel::sim
