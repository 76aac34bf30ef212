// The lock screen's invariants (Invariants.h): turned on, and the checks made at one moment.
//
//   invariants | check settled|relocked|unlockable

#include "sim/scenario/PlayContext.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

namespace ombrel::sim {

namespace {

using Played = std::optional<std::string>;

// Fills only step.word, with one of the three check names; check() below dispatches on that word
// when the step plays.
std::optional<std::string> readCheck(const VerbLine& line, Step& step)
{
    // A non-empty result from arity() goes back unchanged as the line's error, and only past it is
    // words[1] read.
    if (auto bad = line.arity())
        return bad;
    const std::string& name = line.words[1];
    // These three names must stay in step with check(): there, any word other than "settled" or
    // "unlockable" runs checkRelocked, so a name accepted here but not handled there would quietly
    // run the relocked check.
    if (name != "settled" && name != "relocked" && name != "unlockable")
        return "unknown check \"" + name + "\"; use settled, relocked or unlockable";
    step.word = name;
    return std::nullopt;
}

// A broken invariant is handed to run.setViolation rather than returned, so the step itself never
// fails here; the violation carries the failure.
Played check(PlayContext& run, const Step& step)
{
    // This call is all that the `invariants` verb makes, so reaching it also turns the invariants
    // on from this step, as the help text says of every `check` line.
    InvariantChecker& invariants = run.invariants();
    if (step.word == "settled")
        run.setViolation(invariants.checkSettled(run.device()));
    else if (step.word == "unlockable")
        run.setViolation(invariants.checkUnlockable(run.device()));
    else
        run.setViolation(invariants.checkRelocked(run.device()));
    // Returned after every check, whether or not a violation was set.
    return std::nullopt;
}

// The check verbs: `invariants` and `check`. Only `check` is marked Fuzzed::Yes; `invariants` is
// left out because the fuzzer turns checking on itself.
const Verb kVerbs[] = {
    // The fuzzer turns the invariants on itself, before a sequence's first line.
    { .name = "invariants",
        .usage = "invariants",
        .help = { { {}, "from here on the lock screen's invariants (`scenario/Invariants.h`, below) are checked after every "
                        "step; a broken one fails the step with exit 1: `invariant N (name): what`" } },
        .read = readNoArguments,
        .play = [](PlayContext& run, const Step&) -> Played {
            // Called only for its effect of turning checking on; the returned checker is not used.
            run.invariants();
            return std::nullopt;
        } },
    { .name = "check",
        .usage = "check settled|relocked|unlockable",
        .help = {
            { "check settled",
                "invariant 4, with the finger up: the lock view is not tracking, and when it should take touches "
                "(locked, no camera, keypad or unlock under way, screen on, no side or brightness panel showing, no "
                "sheet on screen) a touch on its thumb starts tracking; the check touches (down, cancel, a second's "
                "wait)" },
            { "check relocked",
                "invariants 6 and 9: the phone is locked with exactly one lock view, in the alert window (none while "
                "`enabled` is off); both its panels stand parked outside their edges, no view of a panel's class "
                "shows on screen, and no action or compose sheet is on screen" },
            { "check unlockable",
                "invariant 8: a person can unlock, whatever the settings. The check brings up the plain lock screen "
                "(camera closed, keypad dismissed, locked, a dark screen woken, a sheet cancelled, an open panel "
                "closed by a tap beside it, a brightness panel taken away by a tap above it) and unlocks as a person "
                "would: with the lock view's thumb shown, a drag from its rest centre (`trackCenter`) onto the unlock "
                "button's centre, held there a moment; otherwise (no lock view, or the stock slider bar in charge) "
                "the stock knob taken at (90, H-48) and slid to the end; then the passcode when the keypad comes. "
                "Broken when the phone is still locked. Like every `check` line (and `setraw` and "
                "`garbage-settings`), it turns the invariants on from there as `invariants` does, so the steps after "
                "it are checked too, the settings file's kinds (invariant 5) among them" },
        },
        .fuzzed = Fuzzed::Yes,
        .read = readCheck,
        .play = check },
};

} // namespace

// The span views the file's static array, so it stays valid for the whole run.
std::span<const Verb> checkVerbs() { return kVerbs; }

} // namespace ombrel::sim
