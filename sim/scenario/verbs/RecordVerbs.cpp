// What the run records and checks: the dump (Dump.h), a picture of the screen (Snapshot.h) and the
// expectations (Expectation.h).
//
//   dump [FILE] | snapshot FILE | expect ...

#include "sim/scenario/Dump.h"
#include "sim/scenario/PlayContext.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/Snapshot.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ombrel::sim {

namespace {

using Played = std::optional<std::string>;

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

std::optional<std::string> readExpectation(const VerbLine& line, Step& step)
{
    std::string error;
    std::vector<std::string> words = line.words;
    if (words.size() > 1 && words[1] == "event") {
        auto quoted = eventWords(line.text, error);
        if (!quoted)
            return error;
        words = std::move(*quoted);
    }
    auto expectation = parseExpectation({ words.begin() + 1, words.end() }, error);
    if (!expectation)
        return error;
    step.expectation = std::move(*expectation);
    return std::nullopt;
}

Played dump(PlayContext& run, const Step& step)
{
    nlohmann::ordered_json dumped = dumpDevice(run.device());
    if (step.word.empty()) {
        // Trace lines first, so stdout stays in time order; one line keeps it JSON lines.
        run.flushTrace();
        run.out() << dumped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return std::nullopt;
    }
    std::ofstream stream(step.word, std::ios::binary | std::ios::trunc);
    stream << dumped.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    stream.close();
    if (!stream)
        return "could not write " + step.word;
    return std::nullopt;
}

Played expect(PlayContext& run, const Step& step)
{
    run.flushTrace();
    host::DeviceState state = run.device().state();
    nlohmann::ordered_json dumped = dumpDevice(run.device());
    Observation observation { state, run.trace(), dumped, run.eventCursor() };
    return check(step.expectation, observation);
}

const Verb kVerbs[] = {
    { .name = "dump",
        .usage = "dump [FILE]",
        .help = { { {}, "the dump (below): one line on stdout, or indented into FILE" } },
        .read = readOneWord,
        .play = dump },
    { .name = "snapshot",
        .usage = "snapshot FILE",
        .help = { { {}, "a PNG of what the screen shows at this moment (640 pixels wide, 2 per point); the folder is made "
                        "when missing; a file that cannot be written fails the step" } },
        .read = readOneWord,
        .play = [](PlayContext& run, const Step& step) -> Played {
            if (!run.limits().renderer)
                return std::string("no renderer for snapshots");
            return writeSnapshot(*run.limits().renderer, run.device(), step.word);
        } },
    { .name = "expect",
        .usage = "expect ...",
        .help = { { {}, "an expectation (below)" } },
        .read = readExpectation,
        .play = expect },
};

} // namespace

std::span<const Verb> recordVerbs() { return kVerbs; }

} // namespace ombrel::sim
