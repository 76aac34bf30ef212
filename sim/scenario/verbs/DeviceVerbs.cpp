// The phone's buttons, its clock, the passcode keypad and the camera.
//
//   lock | restart | home | wait SECONDS | passcode CODE | dismiss | closecamera

#include "sim/scenario/PlayContext.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

#include "platform/foundation/Shell.h"

namespace ombrel::sim {

namespace {

using Played = std::optional<std::string>;

// Reads the one number after the verb into step.number. Zero is accepted, and a negative or
// unparsable word is refused, so "wait 2" stores 2 while "wait -1" is a bad line.
std::optional<std::string> readSeconds(const VerbLine& line, Step& step)
{
    // The word count is checked before words[1] is touched.
    if (auto bad = line.arity())
        return bad;
    auto seconds = parseNumber(line.words[1]);
    if (!seconds || *seconds < 0)
        return "\"" + line.words[1] + "\" is not a number of seconds (0 or more)";
    // Only reached with a value of 0 or more, so advance() never gets a negative span.
    step.number = *seconds;
    return std::nullopt;
}

// A step the device refuses when what it acts on is not shown.
Played refusedUnless(bool done, const char* what)
{
    // The device calls below return false when the keypad or camera they act on is not shown;
    // `what` then becomes the step's error text.
    if (!done)
        return std::string(what);
    return std::nullopt;
}

// The device verbs. All of them but `restart` are marked Fuzzed::Yes.
const Verb kVerbs[] = {
    { .name = "lock",
        .usage = "lock",
        .help = { { {}, "locks the phone" } },
        .fuzzed = Fuzzed::Yes,
        .read = readNoArguments,
        .play = [](PlayContext& run, const Step&) -> Played {
            // Locks the phone; the step itself never fails.
            run.device().lock();
            return std::nullopt;
        } },
    { .name = "restart",
        .usage = "restart",
        .help = { { {}, "SpringBoard is restarted, as \"killall SpringBoard\" typed on the phone: launchd starts a new one "
                        "(the library loaded anew)" } },
        .read = readNoArguments,
        .play = [](PlayContext&, const Step&) -> Played {
            // As from a terminal on the phone: launchd starts a new SpringBoard.
            foundation::system("killall SpringBoard");
            // The result of the shell command is not looked at, so the step succeeds whether or
            // not a SpringBoard was killed.
            return std::nullopt;
        } },
    { .name = "home",
        .usage = "home",
        .help = { { {}, "the home button: wakes a dark or dimmed screen; with the lock screen gone, the application in "
                        "front goes away to the home screen (`applicationClosed`)" } },
        .fuzzed = Fuzzed::Yes,
        .read = readNoArguments,
        .play = [](PlayContext& run, const Step&) -> Played {
            // Pressing home never fails the step; what it does depends on the screen's state, as
            // the help text says.
            run.device().pressHome();
            return std::nullopt;
        } },
    { .name = "wait",
        .usage = "wait SECONDS",
        .help = { { {}, "advances the virtual clock: animations, timers and completions run" } },
        .fuzzed = Fuzzed::Yes,
        .read = readSeconds,
        .play = [](PlayContext& run, const Step& step) -> Played {
            // advance() returns a bool, but it is ignored here; the step always succeeds.
            run.advance(step.number);
            return std::nullopt;
        } },
    { .name = "passcode",
        .usage = "passcode CODE",
        .help = { { {}, "types the code on the keypad and submits it" } },
        .fuzzed = Fuzzed::Yes,
        .read = readOneWord,
        .play = [](PlayContext& run, const Step& step) {
            // The code stored by readOneWord is typed and submitted; a false result means no
            // keypad was there to take it.
            return refusedUnless(run.device().enterPasscode(step.word), "no passcode keypad is shown");
        } },
    { .name = "dismiss",
        .usage = "dismiss",
        .help = { { {}, "slides the passcode keypad away without unlocking" } },
        .fuzzed = Fuzzed::Yes,
        .read = readNoArguments,
        .play = [](PlayContext& run, const Step&) {
            // dismissKeypad() returns false without a keypad, and the step then fails with the
            // same message as `passcode`.
            return refusedUnless(run.device().dismissKeypad(), "no passcode keypad is shown");
        } },
    { .name = "closecamera",
        .usage = "closecamera",
        .help = { { {}, "closes the camera opened from the lock screen" } },
        .fuzzed = Fuzzed::Yes,
        .read = readNoArguments,
        .play = [](PlayContext& run, const Step&) {
            // closeCamera() returns false when the camera is not showing, and the step then fails
            // with that reason.
            return refusedUnless(run.device().closeCamera(), "the camera is not showing");
        } },
};

} // namespace

// The span views the file's static array, so it stays valid for the whole run.
std::span<const Verb> deviceVerbs() { return kVerbs; }

} // namespace ombrel::sim
