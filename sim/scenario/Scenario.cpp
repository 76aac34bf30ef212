#include "sim/scenario/Scenario.h"

#include "platform/foundation/Value.h"
#include "sim/scenario/RawSettings.h"
#include "sim/scenario/SettingEdit.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace ombrel::sim {

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// "\n" is a line feed and "\\" a backslash; any other backslash is a mistake.
std::optional<std::string> unescapedText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 == text.size() || (text[i + 1] != 'n' && text[i + 1] != '\\'))
            return std::nullopt;
        out += text[++i] == 'n' ? '\n' : '\\';
    }
    return out;
}

// `bulletin APP TITLE [MESSAGE]`: TITLE is one word or a double-quoted text (\" a quote, \\ a
// backslash), MESSAGE the rest of the line as written, blanks and all.
// One word of a line from `at` (a blank-free word, or "quoted" with \" and \\): the word, and the
// position after it; nothing, with `error` set, for a quote that is not closed or is badly escaped.
// `whose` and `what` name the word in the messages ("the title's", "TITLE").
std::optional<std::size_t> readWord(const std::string& line, std::size_t at, std::string& word, std::string& error,
    const std::string& whose, const std::string& what)
{
    word.clear();
    if (line[at] != '"') {
        std::size_t end = line.find_first_of(" \t", at);
        word = line.substr(at, end - at);
        return end == std::string::npos ? line.size() : end;
    }
    std::size_t end = at + 1;
    for (;; ++end) {
        if (end >= line.size()) {
            error = whose + " quote is not closed";
            return std::nullopt;
        }
        if (line[end] == '"')
            break;
        if (line[end] == '\\') {
            if (end + 1 >= line.size() || (line[end + 1] != '"' && line[end + 1] != '\\')) {
                error = "a backslash in a quoted " + what + " must start \\\" (a quote) or \\\\ (a backslash)";
                return std::nullopt;
            }
            ++end;
        }
        word += line[end];
    }
    ++end;
    if (end < line.size() && line[end] != ' ' && line[end] != '\t') {
        error = "a blank must follow " + whose + " closing quote";
        return std::nullopt;
    }
    return end;
}

bool parseBulletin(const std::string& line, Step& step, std::string& error)
{
    const char* blanks = " \t";
    const char* usage = "expected: bulletin APP TITLE [MESSAGE] (a TITLE with blanks in double quotes)";
    std::size_t at = line.find_first_not_of(blanks, line.find_first_of(blanks));
    if (at == std::string::npos) {
        error = usage;
        return false;
    }
    std::size_t end = line.find_first_of(blanks, at);
    step.word = line.substr(at, end - at);
    at = end == std::string::npos ? end : line.find_first_not_of(blanks, end);
    if (at == std::string::npos) {
        error = usage;
        return false;
    }
    std::optional<std::size_t> after = readWord(line, at, step.title, error, "the title's", "TITLE");
    if (!after)
        return false;
    end = *after;
    if (step.title.find_first_not_of(" \t") == std::string::npos) {
        error = "the bulletin's title is empty";
        return false;
    }
    step.message = end >= line.size() ? std::string() : trimmed(line.substr(end));
    return true;
}

// prefs tap|slide|type WORD...: the Settings application's page titles, the row, and the value or
// text; words with blanks in double quotes.
bool parsePrefs(const std::string& line, Step& step, std::string& error)
{
    const char* usage = "expected: prefs tap PAGE... ROW | prefs slide PAGE... ROW VALUE | prefs type PAGE... ROW TEXT";
    std::vector<std::string> words;
    std::size_t at = line.find_first_not_of(" \t", line.find_first_of(" \t"));
    while (at != std::string::npos && at < line.size()) {
        std::string word;
        std::optional<std::size_t> after = readWord(line, at, word, error, "a word's", "WORD");
        if (!after)
            return false;
        words.push_back(std::move(word));
        at = line.find_first_not_of(" \t", *after);
    }
    const std::size_t least = !words.empty() && words[0] == "tap" ? 2 : 3;
    if (words.empty() || (words[0] != "tap" && words[0] != "slide" && words[0] != "type") || words.size() < least) {
        error = usage;
        return false;
    }
    if (words[0] == "slide" && !parseNumber(words.back())) {
        error = "\"" + words.back() + "\" is not a number to slide to";
        return false;
    }
    step.word = words[0];
    step.words.assign(words.begin() + 1, words.end());
    return true;
}

// What follows the verb of a line and the one blank after it, to the end of the line as written
// (less the carriage return of a CRLF file).
std::string afterVerb(std::string raw)
{
    if (raw.ends_with('\r'))
        raw.pop_back();
    std::size_t end = raw.find_first_of(" \t", raw.find_first_not_of(" \t"));
    return end == std::string::npos ? std::string() : raw.substr(end + 1);
}

// The words of an `expect event` line. A field's VALUE may be double-quoted to hold blanks
// (FIELD="Anna Haro", with \" a quote and \\ a backslash), as a bulletin's TITLE is; it then
// stands for that text, so it goes on as a JSON string.
std::optional<std::vector<std::string>> eventWords(const std::string& line, std::string& error)
{
    std::vector<std::string> out;
    std::size_t at = line.find_first_not_of(" \t");
    while (at != std::string::npos) {
        std::size_t end = line.find_first_of(" \t", at);
        const std::size_t equals = line.find('=', at);
        if (equals < end && equals + 1 < line.size() && line[equals + 1] == '"') {
            std::string value;
            std::optional<std::size_t> after = readWord(line, equals + 1, value, error, "a value's", "VALUE");
            if (!after)
                return std::nullopt;
            out.push_back(line.substr(at, equals + 1 - at)
                + nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            end = *after;
        } else {
            out.push_back(line.substr(at, end - at));
        }
        at = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
    }
    return out;
}

struct LineParser {
    const std::string& raw;
    const std::string& line;
    const std::vector<std::string>& w;
    std::string error;

    bool count(std::size_t least, std::size_t most, const char* usage)
    {
        if (w.size() - 1 < least || w.size() - 1 > most) {
            error = std::string("expected: ") + usage;
            return false;
        }
        return true;
    }

    bool coordinates(std::size_t from, std::size_t n, std::vector<Coordinate>& out)
    {
        for (std::size_t i = from; i < from + n; ++i) {
            auto c = parseCoordinate(w[i]);
            if (!c) {
                error = "\"" + w[i] + "\" is not a coordinate (a number, or W/H[/2][+-N])";
                return false;
            }
            out.push_back(*c);
        }
        return true;
    }

    bool onOff(const std::string& word, Step& step)
    {
        if (word != "on" && word != "off") {
            error = "\"" + word + "\" is neither on nor off";
            return false;
        }
        step.word = word;
        return true;
    }

    bool parse(Step& step)
    {
        const std::string& verb = w[0];
        if (verb == "lock" || verb == "cancel" || verb == "dismiss" || verb == "closecamera" || verb == "home" || verb == "restart") {
            step.verb = verb == "lock" ? Verb::Lock : verb == "cancel" ? Verb::Cancel
                : verb == "dismiss" ? Verb::Dismiss : verb == "home" ? Verb::Home
                : verb == "restart" ? Verb::Restart : Verb::CloseCamera;
            return count(0, 0, verb.c_str());
        }
        if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            step.verb = verb == "down" ? Verb::Down : verb == "move" ? Verb::Move : verb == "up" ? Verb::Up : Verb::Tap;
            return count(2, 2, (verb + " X Y").c_str()) && coordinates(1, 2, step.points);
        }
        if (verb == "drag") {
            step.verb = Verb::Drag;
            if (!count(4, 5, "drag X1 Y1 X2 Y2 [STEPS]") || !coordinates(1, 4, step.points))
                return false;
            if (w.size() == 6) {
                auto moves = parseNumber(w[5]);
                if (!moves || *moves < 1 || *moves > 10000 || *moves != std::floor(*moves)) {
                    error = "\"" + w[5] + "\" is not a number of steps (a whole number from 1 to 10000)";
                    return false;
                }
                step.moves = static_cast<int>(*moves);
            }
            return true;
        }
        if (verb == "wait") {
            step.verb = Verb::Wait;
            if (!count(1, 1, "wait SECONDS"))
                return false;
            auto seconds = parseNumber(w[1]);
            if (!seconds || *seconds < 0) {
                error = "\"" + w[1] + "\" is not a number of seconds (0 or more)";
                return false;
            }
            step.seconds = *seconds;
            return true;
        }
        if (verb == "passcode") {
            step.verb = Verb::Passcode;
            if (!count(1, 1, "passcode CODE"))
                return false;
            step.word = w[1];
            return true;
        }
        if (verb == "set") {
            step.verb = Verb::Set;
            // A JSON list or dictionary is the rest of the line: it may hold blanks.
            const bool json = w.size() >= 3 && (w[2].starts_with('{') || w[2].starts_with('['));
            if (!json && !count(2, 2, "set KEY VALUE"))
                return false;
            const std::string text = json ? trimmed(line.substr(line.find(w[1], w[0].size()) + w[1].size())) : w[2];
            SettingValue value = settingValue(w[1], text);
            if (!value.value) {
                error = value.error;
                return false;
            }
            step.word = w[1];
            step.value = *value.value;
            return true;
        }
        if (verb == "setraw") {
            step.verb = Verb::SetRaw;
            if (!count(3, 3, "setraw KEY KIND VALUE"))
                return false;
            auto value = parseRawValue(w[2], w[3], error);
            if (!value)
                return false;
            step.word = w[1];
            step.value = *value;
            return true;
        }
        if (verb == "garbage-settings") {
            step.verb = Verb::GarbageSettings;
            if (!count(1, 1, "garbage-settings empty|truncated|missing|HEX"))
                return false;
            if (w[1] != "empty" && w[1] != "truncated" && w[1] != "missing" && !hexBytes(w[1])) {
                error = "\"" + w[1] + "\" is not empty, truncated, missing or bytes in hexadecimal";
                return false;
            }
            step.word = w[1];
            return true;
        }
        if (verb == "invariants") {
            step.verb = Verb::Invariants;
            return count(0, 0, "invariants");
        }
        if (verb == "check") {
            step.verb = Verb::Check;
            if (!count(1, 1, "check settled|relocked|unlockable"))
                return false;
            if (w[1] != "settled" && w[1] != "relocked" && w[1] != "unlockable") {
                error = "unknown check \"" + w[1] + "\"; use settled, relocked or unlockable";
                return false;
            }
            step.word = w[1];
            return true;
        }
        if (verb == "sheet") {
            step.verb = Verb::Sheet;
            if (w.size() < 2) {
                error = "expected: sheet TITLE";
                return false;
            }
            // The title is the rest of the line: button titles hold blanks ("Call 555 0100").
            step.word = trimmed(line.substr(w[0].size()));
            return true;
        }
        if (verb == "type" || verb == "button") {
            step.verb = verb == "type" ? Verb::Type : Verb::Button;
            // A typed text is all that follows the blank after the verb, blanks at either end
            // included: a note may be only spaces.
            const std::string rest = step.verb == Verb::Type ? afterVerb(raw) : trimmed(line.substr(w[0].size()));
            if (rest.empty()) {
                error = "expected: " + verb + (verb == "type" ? " TEXT" : " TITLE");
                return false;
            }
            if (step.verb == Verb::Button) {
                step.word = rest;
                return true;
            }
            auto typed = unescapedText(rest);
            if (!typed) {
                error = "a backslash in TEXT must start \\n (a line feed) or \\\\ (a backslash)";
                return false;
            }
            step.word = *typed;
            return true;
        }
        if (verb == "bulletin") {
            step.verb = Verb::Bulletin;
            return parseBulletin(line, step, error);
        }
        if (verb == "prefs") {
            step.verb = Verb::Prefs;
            return parsePrefs(line, step, error);
        }
        if (verb == "alert") {
            step.verb = Verb::Alert;
            if (w.size() < 2) {
                error = "expected: alert TEXT";
                return false;
            }
            step.word = trimmed(line.substr(w[0].size()));
            return true;
        }
        if (verb == "compose") {
            step.verb = Verb::Compose;
            if (!count(1, 1, "compose send|cancel"))
                return false;
            if (w[1] != "send" && w[1] != "cancel") {
                error = "\"" + w[1] + "\" is neither send nor cancel";
                return false;
            }
            step.word = w[1];
            return true;
        }
        if (verb == "scroll") {
            step.verb = Verb::Scroll;
            if (!count(1, 1, "scroll DY"))
                return false;
            auto distance = parseNumber(w[1]);
            if (!distance || std::fabs(*distance) > 100000) {
                error = "\"" + w[1] + "\" is not a distance in points (at most 100000 either way)";
                return false;
            }
            step.distance = *distance;
            return true;
        }
        if (verb == "media" || verb == "charging" || verb == "assistant") {
            step.verb = verb == "media" ? Verb::Media : verb == "charging" ? Verb::Charging : Verb::Assistant;
            return count(1, 1, (verb + " on|off").c_str()) && onOff(w[1], step);
        }
        if (verb == "plugin") {
            step.verb = Verb::Plugin;
            if (!count(2, 2, "plugin remote on|off"))
                return false;
            if (w[1] != "remote") {
                error = "unknown plug-in \"" + w[1] + "\"; use remote";
                return false;
            }
            return onOff(w[2], step);
        }
        if (verb == "dump") {
            step.verb = Verb::Dump;
            if (!count(0, 1, "dump [FILE]"))
                return false;
            if (w.size() == 2)
                step.word = w[1];
            return true;
        }
        if (verb == "snapshot") {
            step.verb = Verb::Snapshot;
            if (!count(1, 1, "snapshot FILE"))
                return false;
            step.word = w[1];
            return true;
        }
        if (verb == "expect") {
            step.verb = Verb::Expect;
            std::vector<std::string> words = w;
            if (w.size() > 1 && w[1] == "event") {
                auto quoted = eventWords(line, error);
                if (!quoted)
                    return false;
                words = std::move(*quoted);
            }
            auto expectation = parseExpectation({ words.begin() + 1, words.end() }, error);
            if (!expectation)
                return false;
            step.expectation = std::move(*expectation);
            return true;
        }
        error = "unknown verb \"" + verb + "\"";
        return false;
    }
};

} // namespace

double Coordinate::resolve(double width, double height) const
{
    double of = base == Base::Width ? width : base == Base::Height ? height : 0;
    return of * factor + offset;
}

std::optional<Coordinate> parseCoordinate(const std::string& text)
{
    Coordinate c;
    std::string rest = text;
    if (!rest.empty() && (rest[0] == 'W' || rest[0] == 'H')) {
        c.base = rest[0] == 'W' ? Coordinate::Base::Width : Coordinate::Base::Height;
        rest.erase(0, 1);
        if (rest.starts_with("/2")) {
            c.factor = 0.5;
            rest.erase(0, 2);
        }
        if (rest.empty())
            return c;
        if (rest[0] != '+' && rest[0] != '-')
            return std::nullopt;
        bool minus = rest[0] == '-';
        auto offset = parseNumber(rest.substr(1));
        if (!offset || rest.size() < 2 || !std::isdigit(static_cast<unsigned char>(rest[1])))
            return std::nullopt;
        c.offset = minus ? -*offset : *offset;
        return c;
    }
    auto number = parseNumber(rest);
    if (!number)
        return std::nullopt;
    c.offset = *number;
    return c;
}

std::optional<double> parseNumber(const std::string& text)
{
    return foundation::parseDecimal(text);
}

ParsedScenario parseScenario(std::istream& in)
{
    ParsedScenario parsed;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> w = words(line);
        Step step;
        step.line = number;
        step.text = line;
        LineParser parser { raw, line, w, {} };
        if (!parser.parse(step)) {
            parsed.error = ScenarioError { number, parser.error + " (in \"" + line + "\")" };
            return parsed;
        }
        parsed.scenario.steps.push_back(std::move(step));
    }
    return parsed;
}

} // namespace ombrel::sim
