// One finger on the screen, at points given as coordinates (Scenario.h).
//
//   down X Y | move X Y | up X Y | cancel | tap X Y | drag X1 Y1 X2 Y2 [STEPS]

#include "sim/scenario/PlayContext.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

#include <cmath>

namespace ombrel::sim {

namespace {

using Played = std::optional<std::string>;

// Returns the first problem found as a message, or nothing once the step is read: the word count
// is checked by line.arity before line.coordinates reads words 1 and 2 into step.points.
std::optional<std::string> readPoint(const VerbLine& line, Step& step)
{
    if (auto bad = line.arity())
        return bad;
    return line.coordinates(1, 2, step.points);
}

// Reads words 1 to 4 as the start and end points and an optional sixth word as the number of
// moves. Without that word, step.moves keeps the value the Step already had.
std::optional<std::string> readDrag(const VerbLine& line, Step& step)
{
    if (auto bad = line.arity())
        return bad;
    if (auto bad = line.coordinates(1, 4, step.points))
        return bad;
    if (line.words.size() == 6) {
        auto moves = parseNumber(line.words[5]);
        // The count must be a whole number from 1 to 10000. For example, "0" and "20000" are out
        // of range, and "2.5" fails the floor comparison.
        if (!moves || *moves < 1 || *moves > 10000 || *moves != std::floor(*moves))
            return "\"" + line.words[5] + "\" is not a number of steps (a whole number from 1 to 10000)";
        step.moves = static_cast<int>(*moves);
    }
    return std::nullopt;
}

// Plays a finger down at the first point, then step.moves moves, then an up at the second point,
// with kTouchInterval advanced before each move and before the up. If an advance returns false,
// play stops there with no message.
Played drag(PlayContext& run, const Step& step)
{
    double x1 = run.x(step, 0), y1 = run.y(step, 0), x2 = run.x(step, 1), y2 = run.y(step, 1);
    run.down(x1, y1);
    for (int i = 1; i <= step.moves; ++i) {
        if (!run.advance(kTouchInterval))
            return std::nullopt;
        // f runs from 1/moves up to exactly 1, so the last move lands on the end point. With 4
        // moves from x 0 to x 100, the moves go to 25, 50, 75 and 100.
        double f = double(i) / step.moves;
        run.move(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
    }
    if (run.advance(kTouchInterval))
        run.up(x2, y2);
    return std::nullopt;
}

// Each verb pairs a reader, which turns the words of a line into a Step, with a player, which
// replays that Step through PlayContext. Index 0 in run.x and run.y is the first point that the
// reader stored.
const Verb kVerbs[] = {
    { .name = "down",
        .usage = "down X Y",
        .help = { { {}, "the finger touches the screen at X, Y (in screen points)" } },
        .fuzzed = Fuzzed::Yes,
        .finger = FingerAfter::Down,
        .read = readPoint,
        .play = [](PlayContext& run, const Step& step) -> Played {
            run.down(run.x(step, 0), run.y(step, 0));
            return std::nullopt;
        } },
    { .name = "move",
        .usage = "move X Y",
        .help = { { {}, "the finger moves to X, Y" } },
        .fuzzed = Fuzzed::Yes,
        .finger = FingerAfter::MovedIfDown,
        .read = readPoint,
        .play = [](PlayContext& run, const Step& step) -> Played {
            run.move(run.x(step, 0), run.y(step, 0));
            return std::nullopt;
        } },
    { .name = "up",
        .usage = "up X Y",
        .help = { { {}, "the finger lifts at X, Y" } },
        .fuzzed = Fuzzed::Yes,
        .finger = FingerAfter::Up,
        .read = readPoint,
        .play = [](PlayContext& run, const Step& step) -> Played {
            run.up(run.x(step, 0), run.y(step, 0));
            return std::nullopt;
        } },
    { .name = "cancel",
        .usage = "cancel",
        .help = { { {}, "the touch is cancelled where the finger last was" } },
        .fuzzed = Fuzzed::Yes,
        .finger = FingerAfter::Up,
        .read = readNoArguments,
        .play = [](PlayContext& run, const Step&) -> Played {
            // The cancel verb reads no arguments, so the Step is unused and PlayContext supplies
            // the position.
            run.cancel();
            return std::nullopt;
        } },
    { .name = "tap",
        .usage = "tap X Y",
        .help = { { {}, "down, 1/60 s, up" } },
        .fuzzed = Fuzzed::Yes,
        .read = readPoint,
        .play = [](PlayContext& run, const Step& step) { return run.tapAt(run.x(step, 0), run.y(step, 0)); } },
    { .name = "drag",
        .usage = "drag X1 Y1 X2 Y2 [STEPS]",
        .help = { { {}, "down, STEPS evenly spaced moves (10 by default), up; 1/60 s between events, as a finger" } },
        .read = readDrag,
        .play = drag },
};

} // namespace

// The span views the static table, which outlives every caller.
std::span<const Verb> touchVerbs() { return kVerbs; }

} // namespace ombrel::sim
