/*
 * Starts the in-process Settings application, opens the "Ombrel" page, then reads newline-ended
 * JSON commands from `in` until `quit` or the pipe closes. Each command first reopens its `path`,
 * then applies `tap`, `slide` or `type` to the named row; `show` only opens. After every command,
 * `tell` writes the new messages and the whole current page as 'J' records to `out`, followed by a
 * reply when the command carried an id.
 */
#include "sim/live/LiveSettings.h"
#include "sim/live/PaneJson.h"
#include "sim/live/Records.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace ombrel::sim::live {

namespace {

using nlohmann::json;

// Keeps only the string entries of an array, so ["General", 3, "Sounds"] gives {"General",
// "Sounds"}; anything that is not an array gives an empty path.
std::vector<std::string> titles(const json& path)
{
    std::vector<std::string> out;
    if (path.is_array())
        for (const json& t : path)
            if (t.is_string())
                out.push_back(t.get<std::string>());
    return out;
}

// What a command's value is in words, or as a number; numbers and text as the page sends them.
std::string text(const json& v) { return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump(); }
// A string is read with strtod, so "0.5" gives 0.5 and "abc" gives 0; a value that is neither a
// number nor a string gives 0.
double number(const json& v)
{
    if (v.is_number())
        return v.get<double>();
    return v.is_string() ? std::strtod(v.get<std::string>().c_str(), nullptr) : 0.0;
}

} // namespace

int runLiveSettings(const std::string& root, const std::optional<std::string>& library, int in, int out)
{
    std::unique_ptr<host::SettingsApp> app = host::makeInProcessSettingsApp();
    host::SettingsBootOptions options;
    options.root = root;
    options.libraryPath = library;
    if (host::Status booted = app->boot(options); !booted) {
        writeRecord(out, 'J', json { { "type", "error" }, { "error", "the Settings application did not start: " + booted.error } }.dump());
        return 1;
    }
    // How many of the application's messages have gone up already; each `tell` sends only the ones
    // after it, then always the whole page.
    std::size_t said = 0;
    auto tell = [&] {
        std::vector<std::string> messages = app->messages();
        for (; said < messages.size(); ++said)
            writeRecord(out, 'J', json { { "type", "message" }, { "text", messages[said] } }.dump());
        writeRecord(out, 'J', json { { "type", "pane" }, { "page", paneJson(app->page()) } }.dump());
    };
    // If the first page does not open, nothing goes up until the first command.
    if (host::Status opened = app->open({ "Ombrel" }); opened)
        tell();
    std::string pending;
    char buffer[4096];
    for (;;) {
        // Blocks until input comes; 0 bytes or an error ends the process with status 0, the same
        // as `quit`.
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n <= 0)
            return 0;
        pending.append(buffer, std::size_t(n));
        // A line without its newline yet stays in `pending` until the rest of it is read.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            json m = json::parse(pending.substr(0, end), nullptr, false);
            pending.erase(0, end + 1);
            if (!m.is_object())
                continue;
            if (m.value("type", "") == "quit")
                return 0;
            // A missing row or action falls back to "", but one of another kind, such as "row": 3,
            // drops the command without any reply, even when it has an id.
            if (!m.value("row", json("")).is_string() || !m.value("action", json("")).is_string())
                continue; // the server lets no such command through
            const std::string action = m.value("action", "");
            const std::vector<std::string> path = titles(m.value("path", json::array()));
            // If the path does not open, the action is skipped and the reply carries that failure.
            host::Status done = app->open(path);
            try {
                if (done && action == "tap")
                    done = app->tap(m.value("row", ""));
                else if (done && action == "slide")
                    done = app->slide(m.value("row", ""), number(m.value("value", json())));
                else if (done && action == "type")
                    done = app->type(m.value("row", ""), text(m.contains("text") ? m["text"] : m.value("value", json())));
                else if (done && action != "show")
                    done = host::Status::failure("unknown pane action \"" + action + "\"");
            } catch (const json::exception&) {
                done = host::Status::failure("a command of the wrong shape");
            }
            // Runs after failed commands too, so the page shown always matches the application's
            // state.
            tell();
            if (m.contains("id")) {
                json reply { { "type", "reply" }, { "id", m["id"] }, { "ok", done.ok } };
                if (!done)
                    reply["error"] = done.error;
                writeRecord(out, 'J', reply.dump());
            }
        }
        // More than 1 MiB with no newline is thrown away rather than kept waiting.
        if (pending.size() > (1u << 20))
            pending.clear();
    }
}

} // namespace ombrel::sim::live
