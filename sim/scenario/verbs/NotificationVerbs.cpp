// Notifications arriving on the lock screen, through the device, which refuses them without a lock
// screen up or for an application not installed.
//
//   bulletin APP TITLE [MESSAGE] | alert TEXT

#include "sim/scenario/PlayContext.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

namespace ombrel::sim {

namespace {

using Played = std::optional<std::string>;

// TITLE is one word or a double-quoted text (\" a quote, \\ a backslash), MESSAGE the rest of the
// line as written, blanks and all.
std::optional<std::string> readBulletin(const VerbLine& line, Step& step)
{
    const std::string& text = line.text;
    const char* blanks = " \t";
    const std::string usage = line.expected() + " (a TITLE with blanks in double quotes)";
    std::size_t at = text.find_first_not_of(blanks, text.find_first_of(blanks));
    if (at == std::string::npos)
        return usage;
    std::size_t end = text.find_first_of(blanks, at);
    step.word = text.substr(at, end - at);
    at = end == std::string::npos ? end : text.find_first_not_of(blanks, end);
    if (at == std::string::npos)
        return usage;
    std::string error;
    std::optional<std::size_t> after = readWord(text, at, step.title, error, "the title's", "TITLE");
    if (!after)
        return error;
    end = *after;
    if (step.title.find_first_not_of(" \t") == std::string::npos)
        return std::string("the bulletin's title is empty");
    step.message = end >= text.size() ? std::string() : trimmed(text.substr(end));
    return std::nullopt;
}

// A notification the device refused says why.
Played posted(const host::Status& status)
{
    if (!status)
        return status.error;
    return std::nullopt;
}

const Verb kVerbs[] = {
    { .name = "bulletin",
        .usage = "bulletin APP TITLE [MESSAGE]",
        .help = { { {}, "a notification of the installed application APP (its bundle identifier) arrives on the lock screen: "
                        "TITLE is one word or a double-quoted text (`\\\"` a quote, `\\\\` a backslash; it may not be empty "
                        "or blank), MESSAGE the rest of the line as written (may be empty, hold `#`, quotes and any bytes: "
                        "what is not UTF-8 shows as U+FFFD). `bulletin com.apple.MobileSMS \"Anna Haro\" See you at 8`. Fails "
                        "when the lock screen is not up (a notification is not kept for the next one) or no such application "
                        "is installed" } },
        .fuzzed = Fuzzed::Yes,
        .read = readBulletin,
        .play = [](PlayContext& run, const Step& step) {
            return posted(run.device().postBulletin(step.word, step.title, step.message));
        } },
    { .name = "alert",
        .usage = "alert TEXT",
        .help = { { {}, "a system alert with TEXT (the rest of the line) arrives on the lock screen's list; fails when the "
                        "lock screen is not up" } },
        .fuzzed = Fuzzed::Yes,
        .read = readRestOfLine,
        .play = [](PlayContext& run, const Step& step) { return posted(run.device().showSystemAlert(step.word)); } },
};

} // namespace

std::span<const Verb> notificationVerbs() { return kVerbs; }

} // namespace ombrel::sim
