#include "sim/fuzz/FuzzPlay.h"
#include "host/settings/SettingsApp.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileDescriptor.h"
#include "sim/fuzz/FuzzEvents.h"
#include "sim/InitCommand.h"
#include "sim/Launchd.h"
#include "sim/RunCommand.h"
#include "sim/scenario/ScenarioRunner.h"
#include "sim/scenario/Verb.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>
#include "core/PluginScan.h"
#include "core/SystemNames.h"
#include "settings/SettingsStore.h"

namespace ombrel::sim {

namespace {

void report(int fd, const std::string& text) { foundation::writeAll(fd, text + '\n'); }

std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Where the finger is down after the lines played so far; nothing when it is up.
struct Finger {
    std::optional<EventGenerator::Point> at;
    void follow(const Step& step, const host::DeviceState& screen)
    {
        const FingerAfter after = step.verb->finger;
        if (after == FingerAfter::Up)
            at.reset();
        else if (after == FingerAfter::Down || (after == FingerAfter::MovedIfDown && at))
            at = EventGenerator::Point { step.points[0].resolve(screen.screenWidth, screen.screenHeight),
                step.points[1].resolve(screen.screenWidth, screen.screenHeight) };
    }
};

// Plays one line; false when the sequence is to stop.
bool play(ScenarioPlayer& player, const host::Device& device, Finger& finger, const std::string& line, std::size_t index,
    int fd)
{
    report(fd, "L " + line);
    std::istringstream text(line);
    ParsedScenario parsed = parseScenario(text);
    if (parsed.error || parsed.scenario.steps.size() != 1) {
        report(fd, "E the fuzzer made a bad line: " + line);
        return false;
    }
    if (parsed.scenario.steps.front().verb->fuzzed != Fuzzed::Yes) {
        report(fd, "E the fuzzer made a line of a verb it may not make: " + line);
        return false;
    }
    finger.follow(parsed.scenario.steps.front(), device.state());
    if (auto failure = player.step(parsed.scenario.steps.front())) {
        if (const auto& v = player.violation())
            report(fd, "V " + std::to_string(index) + ' ' + std::to_string(v->invariant) + ' ' + oneLine(v->what));
        else
            report(fd, "R " + std::to_string(index) + ' ' + oneLine(*failure));
        return false;
    }
    return true;
}

// A copy of a root the init code made once is the same fresh device, without its many
// synchronised writes. The bundles (the plug-ins and the settings pane, megabytes each, only ever
// read) are hard links, so a sequence does not copy them again; everything else is copied, as the
// device writes it.
std::error_code copyRoot(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    const std::string bundleFolders[] = { fs::path(kSideViewsDirectory).relative_path().native() + '/',
        fs::path(host::kPreferenceBundlesDirectory).relative_path().native() + '/' };
    auto onlyRead = [&](const fs::path& relative) {
        return std::any_of(std::begin(bundleFolders), std::end(bundleFolders), [&](const std::string& f) { return relative.native().starts_with(f); });
    };
    std::error_code error;
    fs::create_directories(to, error);
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(from);
        const fs::path target = to / relative;
        if (it->is_directory(error)) {
            fs::create_directory(target, error);
        } else if (onlyRead(relative)) {
            fs::create_hard_link(it->path(), target, error);
            if (error) // another file system: a copy after all
                fs::copy_file(it->path(), target, error);
        } else {
            fs::copy(it->path(), target, fs::copy_options::copy_symlinks, error);
        }
    }
    return error;
}

// Where a sequence stands when one of its lines killed SpringBoard: what the next SpringBoard's
// life goes on from.
struct Progress {
    std::size_t index = 0;      // lines played
    std::size_t bodyAt = 0;     // body lines played (replay), or random lines made
    bool ending = false;        // the ending had begun ("B" reported)
    nlohmann::json player;      // the player's state
    std::map<std::string, std::size_t> families; // lines played by the family that made them
    nlohmann::json toJson() const
    {
        return { { "index", index }, { "bodyAt", bodyAt }, { "ending", ending }, { "player", player }, { "families", families } };
    }
};

// One SpringBoard's life within a sequence: boots (from the continuation of the life before, if
// any), plays on, and hands over when a line kills SpringBoard.
LifeEnd playLife(const SequenceRequest& request, const std::string& root, int fd, const std::optional<std::string>& handed)
{
    host::BootOptions boot;
    Progress at;
    if (handed) {
        nlohmann::json j = nlohmann::json::parse(*handed, nullptr, false);
        auto continuation = host::continuationFromJson(j.value("device", nlohmann::json()));
        const nlohmann::json progress = j.value("progress", nlohmann::json::object());
        if (!continuation || !progress.is_object()) {
            report(fd, "E SpringBoard's continuation is unreadable");
            return {};
        }
        boot.continuation = std::move(continuation);
        at = { progress.value("index", std::size_t(0)), progress.value("bodyAt", std::size_t(0)),
            progress.value("ending", false), progress.value("player", nlohmann::json()),
            progress.value("families", std::map<std::string, std::size_t>()) };
    }
    // The artwork's sizes are known first, as `ombrel run` knows them, so its replay boots the same
    // device: runFuzz read them once before the sequences were forked (Renderer::provideSizesOnly).
    foundation::setDeviceRoot(root);
    boot.root = root;
    boot.seed = request.seed;
    boot.libraryPath = defaultLibraryPath();
    boot.lockViewClass = ombrel::kLockViewClassName;
    boot.settingsPath = ombrel::kSettingsFilePath;
    std::unique_ptr<host::Device> device = host::makeInProcessDevice();
    if (host::Status booted = device->boot(boot); !booted) {
        report(fd, "E the device did not boot: " + oneLine(booted.error));
        return {};
    }
    const std::uint32_t restarts = boot.continuation ? boot.continuation->restarts : 0;
    bool ok = true;
    {
        std::ostringstream trace; // the trace is not wanted; the player writes it somewhere
        ScenarioPlayer player(*device, trace, {}, at.player);
        if (!handed) {
            std::istringstream first("invariants");
            player.step(parseScenario(first).scenario.steps.front());
        } else if (const auto& v = player.violation()) {
            report(fd, "V " + std::to_string(at.index ? at.index - 1 : 0) + ' ' + std::to_string(v->invariant) + ' '
                    + oneLine(v->what));
            ok = false;
        }
        // A new SpringBoard's lines are drawn afresh, from the seed and the restarts so far, so a
        // sequence replays the same.
        EventGenerator events(request.seed + 0x9E3779B97F4A7C15ull * restarts, request.passcode, request.fixedSettings);
        Finger finger; // the old SpringBoard's touch died with it
        auto handOver = [&]() -> LifeEnd {
            at.player = player.state();
            nlohmann::json handing { { "device", host::toJson(device->continuation()) }, { "progress", at.toJson() } };
            return { 0, handing.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) };
        };
        auto playOne = [&](const std::string& line) {
            ok = play(player, *device, finger, line, at.index++, fd);
            trace.str({});
            return ok;
        };
        if (!at.ending) {
            if (request.body) {
                while (ok && at.bodyAt < request.body->size()) {
                    playOne((*request.body)[at.bodyAt++]);
                    if (ok && player.springBoardKilled())
                        return handOver();
                }
            } else {
                while (ok && at.bodyAt < std::size_t(std::max(request.events, 0))) {
                    ++at.bodyAt;
                    const std::string line = events.next(*device);
                    ++at.families[events.lastFamily()];
                    playOne(line);
                    if (ok && player.springBoardKilled())
                        return handOver();
                }
            }
            if (ok) {
                report(fd, "B");
                at.ending = true;
            }
        }
        SequenceEnding ending;
        while (ok) {
            auto line = ending.next(finger.at);
            if (!line)
                break;
            ++at.families["ending"];
            playOne(*line);
            if (ok && player.springBoardKilled())
                return handOver();
        }
    }
    // What the sequence reached, by trace event (a notification by its name, a settings file the
    // Settings application wrote as "settingsApp"), so a campaign can tell which paths its
    // sequences took. The trace holds every life's.
    // An action of the locked screen that ran or was refused counts by its name as well
    // ("action:torch", "refused:camera"), so a campaign can be held against `ombrel audit`.
    std::map<std::string, std::size_t> reached;
    for (const host::TraceEvent& e : device->trace()) {
        ++reached[e.name == "notificationPosted"                          ? e.fields.value("name", std::string("?"))
                : e.name == "settingsWritten" && e.fields.contains("by") ? std::string("settingsApp")
                                                                         : e.name];
        if (e.name == "actionRan" || e.name == "actionRefused")
            ++reached[(e.name == "actionRan" ? "action:" : "refused:") + e.fields.value("action", std::string("?"))];
    }
    // The lines by the family that made them, the same way ("family:touches").
    for (const auto& [family, count] : at.families)
        reached["family:" + family] += count;
    for (const auto& [name, count] : reached)
        report(fd, "C " + std::to_string(count) + ' ' + oneLine(name));
    device.reset();
    if (ok)
        report(fd, "D");
    return {};
}

// A sequence's device root, made once, before its first life.
bool makeRoot(const SequenceRequest& request, const std::string& root)
{
    std::ostringstream quiet;
    if (request.templateRoot.empty())
        return runInit(fuzzedDeviceInit(root, request.profile, request.passcode), quiet, std::cerr) == 0;
    return !copyRoot(request.templateRoot, root);
}

} // namespace

void playSequenceAndExit(const SequenceRequest& request, const std::optional<std::string>& continuation, int fd)
{
    if (request.folder.empty()) {
        report(fd, "E cannot make a temporary folder");
        std::exit(0);
    }
    const std::string root = request.folder + "/device";
    try {
        if (!continuation && !makeRoot(request, root)) {
            report(fd, "E the device root could not be made");
        } else if (LifeEnd end = playLife(request, root, fd, continuation); end.continuation) {
            // Killed: the parent, as launchd, starts the next life from here.
            const bool sent = foundation::writeAll(fd, "H " + *end.continuation + '\n');
            ::close(fd);
            ::_exit(sent ? kHandedOverStatus : 1);
        }
    } catch (const std::exception& e) {
        report(fd, std::string("V 0 3 an exception escaped: ") + oneLine(e.what()));
    } catch (...) {
        report(fd, "V 0 3 an exception escaped");
    }
    ::close(fd);
    std::exit(0);
}

} // namespace ombrel::sim
