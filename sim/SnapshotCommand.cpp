/*
 * Writes a PNG of the phone after a scenario: it checks --at and the file name, prepares and plays
 * the run as `run` does but throws the trace away, and writes the picture from the final
 * SpringBoard life through playSupervised's last callback.
 */
#include "sim/SnapshotCommand.h"

#include "sim/scenario/ScenarioRunner.h"
#include "sim/scenario/Snapshot.h"
#include "sim/render/Renderer.h"

#include <cmath>
#include <ostream>

namespace ombrel::sim {

int runSnapshot(const SnapshotOptions& options, std::istream& in, std::ostream& err)
{
    const std::string command = "ombrel snapshot";
    // NaN, infinities and negative times are refused as a bad request; without --at the scenario
    // plays to its end.
    if (options.at && (!std::isfinite(*options.at) || *options.at < 0)) {
        err << command << ": --at takes a number of seconds, 0 or more\n";
        return 2;
    }
    if (options.file.empty()) {
        err << command << ": no picture file given\n";
        return 2;
    }
    auto prepared = prepareRun(options.run, in, err, command);
    if (auto* status = std::get_if<int>(&prepared))
        return *status;
    // A stream with no buffer sets its badbit on each write and drops the output.
    std::ostream quiet(nullptr); // the trace and stdout dumps go nowhere
    return playSupervised(std::get<PreparedRun>(prepared), quiet, err, command, options.at,
        [&](host::Device& device, Renderer& renderer, int status) {
            if (auto failure = writeSnapshot(renderer, device, options.file)) {
                err << command << ": " << *failure << '\n';
                return 1;
            }
            err << command << ": wrote " << options.file << " at " << device.state().time << " s\n";
            // A written picture keeps the scenario's status, so a failed expectation still exits
            // 1.
            return status;
        });
}

} // namespace ombrel::sim
