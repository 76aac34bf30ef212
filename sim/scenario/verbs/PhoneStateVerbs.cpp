// What the phone does under the lock screen: music, the charger, the assistant, a plug-in.
//
//   media on|off | charging on|off | assistant on|off | plugin remote on|off

#include "sim/scenario/PlayContext.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

namespace ombrel::sim {

namespace {

using Played = std::optional<std::string>;

// The last word, on or off.
std::optional<std::string> readSwitch(const VerbLine& line, Step& step)
{
    // The word count is checked before the last word is read, so `media` with no on/off, or with
    // extra words, is refused here.
    if (auto bad = line.arity())
        return bad;
    // For the two-word verbs the last word is words[1]; readOnOff puts it into step.word, or
    // returns why it is neither on nor off.
    return readOnOff(line.words.back(), step.word);
}

// Accepts only `plugin remote on|off`: words[1] must name the one known plug-in, and words[2] is
// the switch.
std::optional<std::string> readPlugin(const VerbLine& line, Step& step)
{
    if (auto bad = line.arity())
        return bad;
    if (line.words[1] != "remote")
        return "unknown plug-in \"" + line.words[1] + "\"; use remote";
    // The plug-in's name is not kept: step.word holds only on or off, since only the remote
    // plug-in exists.
    return readOnOff(line.words[2], step.word);
}

// Turns the device's state on or off as the step says.
template<void (host::Device::*turn)(bool)>
Played turned(PlayContext& run, const Step& step)
{
    (run.device().*turn)(step.word == "on");
    // Only the literal "on" turns the state on; any other stored word passes false. The step never
    // fails.
    return std::nullopt;
}

// The phone-state verbs. Each one plays through turned<> with a different Device setter; all but
// `plugin` are marked Fuzzed::Yes.
const Verb kVerbs[] = {
    { .name = "media",
        .usage = "media on|off",
        .help = { { {}, "music starts (the lock screen shows its controls: the top bar grows, the header shows the song, the "
                        "artwork plug-in appears) or stops; later lock screens show the same" } },
        .fuzzed = Fuzzed::Yes,
        .read = readSwitch,
        .play = turned<&host::Device::setMediaControlsShowing> },
    { .name = "charging",
        .usage = "charging on|off",
        .help = { { {}, "the charger is plugged in (the lock screen shows its charging view when the lock view's "
                        "`shouldShowChargingView` agrees, the wallpaper dimmed) or out" } },
        .fuzzed = Fuzzed::Yes,
        .read = readSwitch,
        .play = turned<&host::Device::setCharging> },
    { .name = "assistant",
        .usage = "assistant on|off",
        .help = { { {}, "the voice assistant comes up over the lock screen (its bar across the bottom) or goes" } },
        .fuzzed = Fuzzed::Yes,
        .read = readSwitch,
        .play = turned<&host::Device::setAssistantShowing> },
    { .name = "plugin",
        .usage = "plugin remote on|off",
        .help = { { {}, "the other stock lock-screen plug-in (`RCLockScreenController`) is shown under the top bar, or taken "
                        "away" } },
        .read = readPlugin,
        .play = turned<&host::Device::setRemotePluginShowing> },
};

} // namespace

// The span views the file's static array, so it stays valid for the whole run.
std::span<const Verb> phoneStateVerbs() { return kVerbs; }

} // namespace ombrel::sim
