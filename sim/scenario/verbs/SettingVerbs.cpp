// The settings file, as the settings pane writes it and as it never does, and the Settings
// application used by a person on the same phone.
//
//   set KEY VALUE | setraw KEY KIND VALUE | garbage-settings empty|truncated|missing|HEX
//   prefs tap|slide|type PAGE... ROW [VALUE|TEXT]

#include "sim/scenario/PlayContext.h"
#include "sim/scenario/RawSettings.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/SettingEdit.h"
#include "sim/scenario/SettingsAppStep.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

namespace ombrel::sim {

namespace {

using Played = std::optional<std::string>;

// Fills step.word with the key and step.value with the parsed value; settingValue decides whether
// the key is known and the value fits its kind.
std::optional<std::string> readSet(const VerbLine& line, Step& step)
{
    // w[0] is the verb itself, w[1] the key and w[2] the first word of the value.
    const auto& w = line.words;
    // A JSON list or dictionary is the rest of the line: it may hold blanks.
    const bool json = w.size() >= 3 && (w[2].starts_with('{') || w[2].starts_with('['));
    // Only a plain value has its word count checked; a JSON list or dictionary may break into any
    // number of words.
    if (!json)
        if (auto bad = line.arity())
            return bad;
    // For JSON, the value is everything after the key in the raw line. For "set kWidgets {...}",
    // the search for "kWidgets" starts at 3 (past "set") and finds it at 4; 4 + 8 = 12, and the
    // trimmed text from 12 on is the JSON.
    const std::string text = json ? trimmed(line.text.substr(line.text.find(w[1], w[0].size()) + w[1].size())) : w[2];
    SettingValue value = settingValue(w[1], text);
    // No value means settingValue refused the key or the text; its own message becomes the line's
    // error.
    if (!value.value)
        return value.error;
    step.word = w[1];
    step.value = *value.value;
    return std::nullopt;
}

// KEY is stored as written and never checked, so any key can be written; parseRawValue checks only
// that VALUE suits KIND.
std::optional<std::string> readSetRaw(const VerbLine& line, Step& step)
{
    if (auto bad = line.arity())
        return bad;
    std::string error;
    // words[2] is the KIND and words[3] the VALUE.
    auto value = parseRawValue(line.words[2], line.words[3], error);
    if (!value)
        return error;
    step.word = line.words[1];
    step.value = *value;
    return std::nullopt;
}

// Accepts the three named forms, or any word that hexBytes() takes as bytes in hexadecimal; the
// word itself goes into step.word for garbleSettingsFile.
std::optional<std::string> readGarbage(const VerbLine& line, Step& step)
{
    if (auto bad = line.arity())
        return bad;
    const std::string& what = line.words[1];
    if (what != "empty" && what != "truncated" && what != "missing" && !hexBytes(what))
        return "\"" + what + "\" is not empty, truncated, missing or bytes in hexadecimal";
    step.word = what;
    return std::nullopt;
}

// prefs tap|slide|type WORD...: the Settings application's page titles, the row, and the value or
// text; words with blanks in double quotes.
std::optional<std::string> readPrefs(const VerbLine& line, Step& step)
{
    const std::string& text = line.text;
    std::vector<std::string> words;
    std::string error;
    // Starts at the first non-blank after the first blank, which skips the verb `prefs`.
    std::size_t at = text.find_first_not_of(" \t", text.find_first_of(" \t"));
    while (at != std::string::npos && at < text.size()) {
        std::string word;
        // readWord reads one plain or double-quoted word and returns the position after it; a
        // malformed quote stops the whole line with its error.
        std::optional<std::size_t> after = readWord(text, at, word, error, "a word's", "WORD");
        if (!after)
            return error;
        words.push_back(std::move(word));
        at = text.find_first_not_of(" \t", *after);
    }
    // With the mode word counted, `tap` needs at least a ROW (2 words), and `slide` and `type`
    // also need a VALUE or TEXT (3). PAGE words are optional, so `prefs tap ROW` is accepted.
    const std::size_t least = !words.empty() && words[0] == "tap" ? 2 : 3;
    if (words.empty() || (words[0] != "tap" && words[0] != "slide" && words[0] != "type") || words.size() < least)
        return line.expected();
    // Only a slide's last word must be a number; a typed TEXT can be anything.
    if (words[0] == "slide" && !parseNumber(words.back()))
        return "\"" + words.back() + "\" is not a number to slide to";
    step.word = words[0];
    // For `prefs slide Ombrel "Track & Icons" "Thumb Size" 60`, step.word is "slide" and
    // step.words holds the four words after it, quotes removed.
    step.words.assign(words.begin() + 1, words.end());
    return std::nullopt;
}

// Turns writeSetting's success flag into the step's result.
Played written(bool done)
{
    if (!done)
        return std::string("could not write the settings file");
    return std::nullopt;
}

// The setting verbs, each marked Fuzzed::Yes. Only `setraw` and `garbage-settings` report to the
// invariant checker what they did.
const Verb kVerbs[] = {
    { .name = "set",
        .usage = "set KEY VALUE",
        .help = { { {}, "writes the settings file as the settings pane does: the value with the kind of the default table "
                        "(as `ombrel settings set`), the whole dictionary replaced atomically; a JSON list or dictionary is the "
                        "rest of the line (`set kWidgets {\"enabled\": [\"torch\", \"note\"]}`); unknown keys and bad values are "
                        "bad lines" } },
        .fuzzed = Fuzzed::Yes,
        .read = readSet,
        .play = [](PlayContext&, const Step& step) { return written(writeSetting(step.word, step.value)); } },
    { .name = "setraw",
        .usage = "setraw KEY KIND VALUE",
        .help = { { {}, "writes a value of any kind under any key, as `set` writes (loaded, set, replaced atomically): KIND "
                        "`bool` (true/false), `int` (64-bit), `real` (also `nan`, `inf`, `-inf`), `string`, `data` "
                        "(hexadecimal), `date` (seconds since 2001), `array` or `dict` (VALUE `empty`); what the settings pane "
                        "never writes" } },
        .fuzzed = Fuzzed::Yes,
        .read = readSetRaw,
        .play = [](PlayContext& run, const Step& step) {
            // The checker learns of the raw key before the write, so it is told even when the
            // write then fails.
            run.invariants().settingWrittenRaw(step.word);
            return written(writeSetting(step.word, step.value));
        } },
    { .name = "garbage-settings",
        .usage = "garbage-settings empty|truncated|missing|HEX",
        .help = { { {}, "replaces the settings file, in place, by nothing, its own first half, or those bytes; or removes it "
                        "(`missing`)" } },
        .fuzzed = Fuzzed::Yes,
        .read = readGarbage,
        .play = [](PlayContext& run, const Step& step) -> Played {
            // An empty result means the file could not be garbled, and the step fails as a failed
            // write.
            auto bytes = garbleSettingsFile(step.word);
            if (!bytes)
                return written(false);
            // The garbled bytes are moved into the checker; `run.invariants()` here also turns
            // checking on, as the `check` help says of this verb.
            run.invariants().settingsGarbled(std::move(*bytes));
            return std::nullopt;
        } },
    { .name = "prefs",
        .usage = "prefs tap PAGE... ROW | prefs slide PAGE... ROW VALUE | prefs type PAGE... ROW TEXT",
        .help = { { "prefs tap|slide|type PAGE ... ROW [VALUE|TEXT]",
            "a person changes a setting in the Settings application on the same phone: `ombrel prefs` run as a process of "
            "its own on the device's root (words with blanks in double quotes: `prefs slide Ombrel \"Track & Icons\" \"Thumb "
            "Size\" 60`) while SpringBoard waits; the lock screen up keeps its look, the next one is set up from the file. The "
            "trace gains `settingsWritten` {by: \"another program\"} at the next wait or lock. Fails with what the Settings "
            "application said" } },
        .fuzzed = Fuzzed::Yes,
        .read = readPrefs,
        .play = [](PlayContext&, const Step& step) { return runSettingsApp(step.word, step.words); } },
};

} // namespace

// The span views the file's static array, so it stays valid for the whole run.
std::span<const Verb> settingVerbs() { return kVerbs; }

} // namespace ombrel::sim
