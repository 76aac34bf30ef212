/*
 * Turns a `run` request into a checked PreparedRun, boots it, and plays it with SpringBoard
 * supervised. prepareRun checks the root, the whole scenario and the library before the device is
 * touched, answering either the prepared run or the exit status 2. playSupervised gives each
 * SpringBoard life to bootDevice and runScenario, and a killed life hands the next one a JSON
 * continuation of the device state and the scenario progress. runRun just chains the two; `ombrel
 * snapshot` reuses them with its own command name and final callback.
 */
#include "sim/RunCommand.h"

#include "host/Device.h"
#include "platform/foundation/DeviceRoot.h"
#include "sim/Launchd.h"
#include "sim/RootFolder.h"
#include "sim/SettingsDamage.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/ScenarioRunner.h"
#include "sim/render/Renderer.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include "core/SystemNames.h"
#include "settings/SettingsStore.h"

namespace ombrel::sim {

std::string defaultLibraryPath()
{
    std::error_code error;
    // Example: a command at /opt/x/bin/ombrel gives /opt/x/lib/libOmbrel.so; when the link cannot
    // be read the path is empty and the refusal below prints "?" for it.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (self.parent_path().parent_path() / "lib" / "libOmbrel.so").lexically_normal().string();
}

std::variant<PreparedRun, int> prepareRun(const RunOptions& options, std::istream& in, std::ostream& err,
    const std::string& command)
{
    std::string root = absoluteFolder(options.root.empty() ? defaultDeviceRoot() : options.root);
    if (root.empty() || !isDeviceRoot(root)) {
        err << command << ": " << (root.empty() ? std::string("no device root") : root)
            << " is not a device root; make one with: ombrel init --root DIR\n";
        return 2;
    }

    // The whole scenario is checked before anything happens to the device.
    PreparedRun prepared;
    const bool standardInput = options.scenario == "-";
    prepared.name = standardInput ? std::string("<stdin>") : options.scenario;
    ParsedScenario parsed;
    if (standardInput) {
        parsed = parseScenario(in);
    } else {
        std::ifstream file(options.scenario);
        if (!file) {
            err << command << ": cannot read the scenario " << options.scenario << '\n';
            return 2;
        }
        parsed = parseScenario(file);
    }
    // A parse error is reported as "COMMAND: NAME:LINE: message" and returns before any device or
    // settings file is touched.
    if (parsed.error) {
        err << command << ": " << prepared.name << ':' << parsed.error->line << ": " << parsed.error->message << '\n';
        return 2;
    }
    prepared.scenario = std::move(parsed.scenario);

    prepared.boot.root = root;
    prepared.boot.seed = options.seed;
    prepared.boot.lockViewClass = ombrel::kLockViewClassName;
    prepared.boot.settingsPath = ombrel::kSettingsFilePath;
    if (!options.stock) {
        // An explicit --library wins over the default; with --stock neither the library check nor
        // the settings load happens, so boot.libraryPath stays empty and bootDevice reports
        // "(stock)".
        std::string library = options.library.value_or(defaultLibraryPath());
        if (library.empty() || !std::filesystem::is_regular_file(library)) {
            err << command << ": no system library at " << (library.empty() ? std::string("?") : library)
                << "; give --library PATH, or --stock to run the phone without it\n";
            return 2;
        }
        prepared.boot.libraryPath = library;
        // The phone's library reads the settings before anything else does; a damaged file is
        // said here, once, rather than reset unseen as the device boots.
        foundation::setDeviceRoot(root);
        loadSettingsSayingResets(command, err);
    }
    return prepared;
}

std::unique_ptr<host::Device> bootDevice(const PreparedRun& prepared, std::ostream& err, const std::string& command)
{
    // Settings lines write the file the way the settings pane does, under the same root.
    foundation::setDeviceRoot(prepared.boot.root);
    std::unique_ptr<host::Device> device = host::makeInProcessDevice();
    if (host::Status booted = device->boot(prepared.boot); !booted) {
        err << command << ": the device did not boot: " << booted.error << '\n';
        return nullptr;
    }
    err << command << ": booted " << prepared.boot.root
        << (prepared.boot.libraryPath ? " with " + *prepared.boot.libraryPath : std::string(" (stock)")) << '\n';
    return device;
}

int playSupervised(const PreparedRun& run, std::ostream& out, std::ostream& err, const std::string& command,
    std::optional<double> until, const std::function<int(host::Device&, Renderer&, int status)>& last)
{
    return superviseSpringBoard([&](const std::optional<std::string>& handed) -> LifeEnd {
        // Each life works on its own copy of the prepared run, so a continuation put into one
        // life's boot options never ends up in the run the next life copies.
        PreparedRun life = run;
        RunProgress progress;
        if (handed) {
            // Written by the life before, in this same program: anything else is a fault here.
            nlohmann::json j = nlohmann::json::parse(*handed, nullptr, false);
            auto continuation = host::continuationFromJson(j.value("device", nlohmann::json()));
            auto resumed = RunProgress::fromJson(j.value("progress", nlohmann::json()));
            // Both halves must read back; otherwise this life ends with status 1 and hands nothing
            // on.
            if (!continuation || !resumed) {
                err << command << ": SpringBoard's continuation is unreadable\n";
                return { 1, std::nullopt };
            }
            life.boot.continuation = std::move(continuation);
            progress = std::move(*resumed);
        }
        // Made before boot: views made from artwork take the artwork's size, as on the phone.
        Renderer renderer(defaultArtworkFolder());
        std::unique_ptr<host::Device> device = bootDevice(life, err, command);
        if (!device)
            return { 1, std::nullopt };
        RunLimits limits;
        limits.renderer = &renderer;
        limits.until = until;
        limits.command = command;
        // runScenario answers nothing when SpringBoard was killed mid-scenario; `progress` then
        // records how far it got and travels with the device continuation as the string handed on,
        // with the life itself ending 0.
        std::optional<int> status = runScenario(life.scenario, *device, life.name, out, err, limits, progress);
        if (!status) {
            err << command << ": SpringBoard was killed; launchd starts it again\n";
            nlohmann::json handing { { "device", host::toJson(device->continuation()) }, { "progress", progress.toJson() } };
            // The replace error handler turns invalid UTF-8 in the state into replacement
            // characters instead of throwing during the dump.
            return { 0, handing.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) };
        }
        // Only the life that finishes the scenario reaches here, so `last` runs once, on the final
        // device and renderer.
        return { last ? last(*device, renderer, *status) : *status, std::nullopt };
    });
}

int runRun(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    auto prepared = prepareRun(options, in, err, "ombrel run");
    // The int alternative is already the exit status to return (2).
    if (auto* status = std::get_if<int>(&prepared))
        return *status;
    return playSupervised(std::get<PreparedRun>(prepared), out, err, "ombrel run");
}

} // namespace ombrel::sim
