// What is on screen, reached as a finger would (OnScreen.h): an action sheet's buttons, a compose
// sheet's bar, a navigation bar's buttons, the list under the finger; and the keyboard.
//
//   sheet TITLE | compose send|cancel | type TEXT | button TITLE | scroll DY

#include "sim/scenario/OnScreen.h"
#include "sim/scenario/PlayContext.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

#include "platform/uikit/ScrollView.h"

#include <cmath>

namespace ombrel::sim {

namespace {

using Played = std::optional<std::string>;

std::optional<std::string> readCompose(const VerbLine& line, Step& step)
{
    if (auto bad = line.arity())
        return bad;
    if (line.words[1] != "send" && line.words[1] != "cancel")
        return "\"" + line.words[1] + "\" is neither send nor cancel";
    step.word = line.words[1];
    return std::nullopt;
}

// A typed text is all that follows the blank after the verb, blanks at either end included: a note
// may be only spaces. "\n" is a line feed and "\\" a backslash; any other backslash is a mistake.
std::optional<std::string> readTyped(const VerbLine& line, Step& step)
{
    const std::string text = line.afterVerbAsWritten();
    if (text.empty())
        return line.expected();
    step.word.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            step.word += text[i];
            continue;
        }
        if (i + 1 == text.size() || (text[i + 1] != 'n' && text[i + 1] != '\\'))
            return std::string("a backslash in TEXT must start \\n (a line feed) or \\\\ (a backslash)");
        step.word += text[++i] == 'n' ? '\n' : '\\';
    }
    return std::nullopt;
}

std::optional<std::string> readDistance(const VerbLine& line, Step& step)
{
    if (auto bad = line.arity())
        return bad;
    auto distance = parseNumber(line.words[1]);
    if (!distance || std::fabs(*distance) > 100000)
        return "\"" + line.words[1] + "\" is not a distance in points (at most 100000 either way)";
    step.number = *distance;
    return std::nullopt;
}

Played tapAt(PlayContext& run, const std::optional<quartz::Point>& at, const std::string& missing)
{
    if (!at)
        return missing;
    return run.tapAt(at->x, at->y);
}

Played compose(PlayContext& run, const Step& step)
{
    // A message or mail sheet sends with "Send", a social sheet with "Post".
    auto at = composeButtonPoint(run.device(), step.word == "send" ? "Send" : "Cancel");
    if (!at && step.word == "send")
        at = composeButtonPoint(run.device(), "Post");
    return tapAt(run, at, "no compose sheet is shown");
}

// A finger's drag on the list under the last touch: past the drag threshold, then `distance`
// further, kScrollStep points a move; the content moves up by `distance` (bounded by its ends).
// The finger's last point stays where it was, so scrolls can follow each other.
Played scroll(PlayContext& run, const Step& step)
{
    constexpr double kScrollStep = 20;
    const double distance = step.number;
    const double x0 = run.fingerX(), y0 = run.fingerY();
    if (!scrollViewAt(run.device(), quartz::Point { float(x0), float(y0) }))
        return "no list under the last touch (" + std::to_string(x0) + ", " + std::to_string(y0) + ")";
    const double way = distance >= 0 ? -1 : 1; // content up: the finger goes up the screen
    const double start = y0 + way * (uikit::kDragThreshold + 1);
    const int moves = std::max(1, int(std::ceil(std::fabs(distance) / kScrollStep)));
    run.down(x0, y0);
    bool going = run.advance(kTouchInterval);
    if (going)
        run.move(x0, start);
    for (int i = 1; going && i <= moves; ++i)
        if ((going = run.advance(kTouchInterval)))
            run.move(x0, start + way * std::fabs(distance) * i / moves);
    if (going && run.advance(kTouchInterval))
        run.up(x0, run.fingerY());
    run.placeFinger(x0, y0);
    return std::nullopt;
}

const Verb kVerbs[] = {
    { .name = "sheet",
        .usage = "sheet TITLE",
        .help = { { {}, "taps (down, 1/60 s, up) the button titled TITLE (the rest of the line, blanks and all) of the "
                        "front-most action sheet on screen; fails when no sheet shows such a button" } },
        .fuzzed = Fuzzed::Yes,
        .read = readRestOfLine,
        .play = [](PlayContext& run, const Step& step) {
            return tapAt(run, sheetButtonPoint(run.device(), step.word),
                "no action sheet with a button \"" + step.word + "\" is shown");
        } },
    { .name = "compose",
        .usage = "compose send|cancel",
        .help = { { {}, "taps \"Send\" (a social sheet's \"Post\") or \"Cancel\" in the bar of the front-most compose sheet "
                        "on screen (message, mail or social post); fails when none is shown" } },
        .fuzzed = Fuzzed::Yes,
        .read = readCompose,
        .play = compose },
    { .name = "type",
        .usage = "type TEXT",
        .help = { { {}, "types TEXT (all that follows the blank after `type`, to the end of the line: blanks at either end "
                        "are typed too, so a note of only spaces can be typed; `\\n` a line feed, `\\\\` a backslash) on the "
                        "keyboard, character by character, into the view that has it; fails when no keyboard shows (no text "
                        "view is first responder)" } },
        .fuzzed = Fuzzed::Yes,
        .read = readTyped,
        .play = [](PlayContext& run, const Step& step) -> Played {
            if (!run.device().typeText(step.word))
                return std::string("no keyboard is shown (no text view is first responder)");
            return std::nullopt;
        } },
    { .name = "button",
        .usage = "button TITLE",
        .help = { { {}, "taps (down, 1/60 s, up) the button titled TITLE (the rest of the line) of the front-most navigation "
                        "bar on screen, where it shows (the quick note's \"Save\" and \"Cancel\"); fails when no bar shows "
                        "such a button" } },
        .fuzzed = Fuzzed::Yes,
        .read = readRestOfLine,
        .play = [](PlayContext& run, const Step& step) {
            return tapAt(run, navigationButtonPoint(run.device(), step.word),
                "no navigation bar with a button \"" + step.word + "\" is shown");
        } },
    { .name = "scroll",
        .usage = "scroll DY",
        .help = { { {}, "drags the list under the finger's last point as a finger would: down there, up the screen past the "
                        "drag threshold, then DY points further in moves of 20 points 1/60 s apart, up; the list's content "
                        "moves up by DY (down for a negative DY), held at its ends once the finger lifts. The finger's last "
                        "point stays where it was. Fails when no list lies under that point" } },
        .fuzzed = Fuzzed::Yes,
        .read = readDistance,
        .play = scroll },
};

} // namespace

std::span<const Verb> screenVerbs() { return kVerbs; }

} // namespace ombrel::sim
