/*
 * Runs a fuzz campaign: it checks the options, makes one device root with the init code
 * (optionally overlaid with a settings file), then keeps up to `jobs` SequenceChild processes at
 * work, each given a seed derived from the campaign seed and its index. Each ended child is folded
 * into the event count, the reached tallies and a list of violations. After the loop it prints
 * throughput and coverage summaries, shrinks the first violation found for each invariant by
 * replaying edited bodies through runSequence, and writes every violation as a scenario file with
 * a replay command.
 */
#include "sim/fuzz/FuzzCommand.h"

#include "settings/LockedActions.h"
#include "settings/SettingsStore.h"

#include "platform/foundation/FileManager.h"
#include "sim/DeviceProfiles.h"
#include "sim/fuzz/FuzzChild.h"
#include "sim/fuzz/FuzzShrink.h"
#include "sim/fuzz/families/FuzzFamily.h"
#include "sim/render/Renderer.h"
#include "sim/InitCommand.h"
#include "sim/RunCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace ombrel::sim {

namespace {

// A sequence that ended in a violation: its campaign index, its derived seed and the child's whole
// result, kept until the loop ends so shrinking and writing happen after all children are done.
struct Found {
    int index = 0;
    std::uint64_t seed = 0;
    SequenceResult run;
};

// ASCII digits only, 4 to 16 of them: "1234" passes, "123" and "12a4" fail.
bool validPasscode(const std::string& code)
{
    return code.size() >= 4 && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Writes the scenario of a violation; answers its path (empty when it could not be written).
std::string writeViolation(const FuzzOptions& options, std::uint64_t seed, const SequenceResult& run, bool shrunk, std::ostream& err)
{
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    // The name depends only on the seed, so a rerun of the same campaign overwrites its earlier
    // files.
    std::string path = (std::filesystem::path(options.out) / ("fuzz-violation-" + std::to_string(seed) + ".scn")).string();
    std::ofstream file(path);
    file << "# ombrel fuzz: " << violationText(*run.violation) << '\n'
         << "# profile " << options.profile << ", passcode " << options.passcode.value_or("none") << ", seed " << seed
         << (shrunk ? ", shrunk" : ", not shrunk") << '\n';
    if (const Invariant* broken = findInvariant(run.violation->invariant))
        file << "# what must hold: " << broken->sentence << '\n';
    const char* inject = std::getenv("OMBREL_FUZZ_INJECT");
    if (inject)
        file << "# injected on purpose: OMBREL_FUZZ_INJECT=" << inject << '\n';
    file << "invariants\n";
    std::size_t end = std::min(run.lines.size(), run.at + 1);
    for (std::size_t i = 0; i < end; ++i)
        file << run.lines[i] << '\n';
    file.close();
    // Checked after close, so a failed open (including a folder that could not be created above)
    // or a failed write is caught here.
    if (!file) {
        err << "ombrel fuzz: cannot write " << path << '\n';
        return {};
    }
    return path;
}

// Prints a shell line that makes a device as `init` does, with the same profile, passcode and
// accounts, then runs the written scenario with the same seed, passing on OMBREL_FUZZ_INJECT when
// it is set.
void printReplay(const FuzzOptions& options, std::uint64_t seed, const std::string& path, std::ostream& err)
{
    const char* inject = std::getenv("OMBREL_FUZZ_INJECT");
    std::string env = inject ? std::string("OMBREL_FUZZ_INJECT=") + inject + " " : std::string();
    err << "  replay: root=$(mktemp -d) && ombrel init --root \"$root/device\" --profile " << options.profile
        << (options.passcode ? " --passcode " + *options.passcode : std::string()) << " --accounts " << kFuzzedAccounts << " && " << env
        << "ombrel run --root \"$root/device\" --seed " << seed << ' ' << path << '\n';
}

} // namespace

std::uint64_t sequenceSeed(std::uint64_t campaignSeed, int index)
{
    // splitmix64: neighbouring indices give unrelated seeds.
    std::uint64_t z = campaignSeed + 0x9e3779b97f4a7c15ull * std::uint64_t(index + 1);
    // Index plus one, so index 0 still adds the increment once; the result depends only on the
    // campaign seed and the index, so any job count gives the same sequences.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int runFuzz(const FuzzOptions& options, std::ostream& out, std::ostream& err)
{
    // Only one listing is printed; when both flags are set, the invariants win.
    if (options.listInvariants || options.listFamilies) {
        options.listInvariants ? listInvariants(out) : listFuzzFamilies(out);
        return 0;
    }
    if (!findDeviceProfile(options.profile)) {
        err << "ombrel fuzz: no device profile \"" << options.profile << "\"\n";
        return 2;
    }
    if (options.passcode && !validPasscode(*options.passcode)) {
        err << "ombrel fuzz: a passcode is 4 to 16 digits\n";
        return 2;
    }
    // The negated comparison also rejects a NaN time limit; 0 sequences is allowed and only prints
    // an empty summary.
    if (options.sequences < 0 || options.maxEvents < 1 || options.jobs < 1 || !(options.timeLimit > 0)) {
        err << "ombrel fuzz: --sequences must be 0 or more, --max-events, --jobs and the time limit 1 or more\n";
        return 2;
    }
    if (!std::filesystem::is_regular_file(defaultLibraryPath())) {
        err << "ombrel fuzz: no system library at " << defaultLibraryPath() << '\n';
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    // Every sequence boots views sized by their artwork: read once here, not in each child.
    Renderer::provideSizesOnly(defaultArtworkFolder());
    // One fresh root made by the init code; every child copies it.
    std::string folder = foundation::makeTemporaryFolder("ombrel-fuzzseq").value_or("");
    // Removes the template folder on every return from here on, the error returns included; an
    // empty name (no folder made) removes nothing.
    struct Cleanup {
        std::string folder;
        ~Cleanup()
        {
            std::error_code ignored;
            if (!folder.empty())
                std::filesystem::remove_all(folder, ignored);
        }
    } cleanup { folder };
    std::ostringstream quiet;
    // `quiet` swallows init's normal output; its errors still reach `err`.
    if (folder.empty() || runInit(fuzzedDeviceInit(folder + "/device", options.profile, options.passcode), quiet, err) != 0) {
        err << "ombrel fuzz: cannot make a device root in a temporary folder\n";
        return 1;
    }
    // The given settings file replaces the template's, and every child is then told to keep it
    // (`fixedSettings`).
    if (!options.settings.empty()) {
        std::error_code error;
        const std::filesystem::path target = folder + "/device" + kSettingsFilePath;
        if (!std::filesystem::is_regular_file(options.settings, error)
            || !std::filesystem::copy_file(options.settings, target, std::filesystem::copy_options::overwrite_existing, error)) {
            err << "ombrel fuzz: cannot use the settings file " << options.settings << '\n';
            return 2;
        }
    }
    // Also used to build each replay while shrinking, so a replay has the same profile, template
    // and line count as the sequence it shrinks.
    auto request = [&](std::uint64_t seed) {
        SequenceRequest r;
        r.seed = seed;
        r.profile = options.profile;
        r.passcode = options.passcode;
        r.templateRoot = folder + "/device";
        r.fixedSettings = !options.settings.empty();
        // From 1 to max-events lines, drawn from the sequence's seed.
        r.events = 1 + int(seed % std::uint64_t(options.maxEvents));
        return r;
    };

    std::size_t events = 0;
    std::map<std::string, std::size_t> reached;
    std::vector<Found> found;
    std::deque<std::pair<int, std::unique_ptr<SequenceChild>>> running;
    int next = 0, done = 0;
    // Progress every twentieth of the campaign: 100 sequences report every 5, while 10 give 0,
    // raised to 1.
    const int progressEvery = std::max(1, options.sequences / 20);
    while (done < options.sequences) {
        while (next < options.sequences && int(running.size()) < options.jobs) {
            running.emplace_back(next, std::make_unique<SequenceChild>(request(sequenceSeed(options.seed, next)), options.timeLimit));
            ++next;
        }
        std::vector<pollfd> fds;
        for (auto& [index, child] : running)
            for (int fd : child->descriptors())
                fds.push_back({ fd, POLLIN, 0 });
        if (!fds.empty())
            ::poll(fds.data(), fds.size(), 100);
        for (auto it = running.begin(); it != running.end();) {
            if (!it->second->poll(0)) {
                ++it;
                continue;
            }
            SequenceResult result = it->second->result();
            std::uint64_t seed = sequenceSeed(options.seed, it->first);
            events += result.lines.size();
            for (const auto& [name, count] : result.reached)
                reached[name] += count;
            // A child that could not make or boot its device counts as a violation of invariant 3
            // when it reported none, so it is written; such results are never shrunk.
            if (!result.error.empty()) {
                err << "ombrel fuzz: sequence " << it->first << " (seed " << seed << "): " << result.error << '\n';
                if (!result.violation)
                    result.violation = Violation { 3, result.error };
            }
            if (result.violation) {
                err << "ombrel fuzz: sequence " << it->first << " (seed " << seed << "), after line " << result.at + 1 << ": "
                    << violationText(*result.violation) << '\n';
                found.push_back({ it->first, seed, std::move(result) });
            }
            ++done;
            if (done % progressEvery == 0 || done == options.sequences)
                err << "ombrel fuzz: " << done << '/' << options.sequences << " sequences, " << events << " events, " << found.size()
                    << " violations\n";
            // Erasing answers the next element, so the loop goes on over the remaining children.
            it = running.erase(it);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The rates are guarded against a zero elapsed time.
    err << "ombrel fuzz: " << done << " sequences and " << events << " events in " << seconds << " s ("
        << (seconds > 0 ? done / seconds : 0) << " sequences/s, " << (seconds > 0 ? events / seconds : 0) << " events/s, "
        << options.jobs << " jobs)\n";
    // How often the sequences reached the system's main paths, so a campaign that never gets there
    // shows it.
    err << "ombrel fuzz: reached";
    // A fixed list, so a path never reached is still printed, with 0: `reached[path]` inserts it.
    const char* const paths[] = { "unlocked", "applicationLaunched", "cameraActivated", "passcodeKeypadShown",
        "sideViewDidOpen", "sideViewDidClose", "actionSheetShown", "callDialled", "messageComposeShown",
        "mailComposeShown", "composeFinished", "musicPlaying", "torchChanged", "brightnessChanged", "radioChanged",
        "doNotDisturbRequested", "noteSaved", "noteSaveFailed", "socialSheetShown", "socialSheetFinished", "springBoardRestarted",
        "bulletinShown", "alertShown", "bulletinRemoved", "alertDismissed", "settingsApp" };
    for (const char* path : paths)
        err << (path == paths[0] ? " " : ", ") << path << ' ' << reached[path];
    err << '\n';
    // The actions of the locked screen that ran and that were refused, by name (the names
    // `ombrel audit` lists), in the order of its table.
    for (const char* kind : { "action", "refused" }) {
        // The child counts these under "action:name" and "refused:name"; names with a zero count
        // are left out, and "none" is printed when all are zero.
        err << "ombrel fuzz: " << (std::string_view(kind) == "action" ? "actions reached:" : "actions refused:");
        bool any = false;
        for (const LockedAction& action : lockedActions())
            if (std::size_t n = reached[std::string(kind) + ':' + action.name]) {
                err << (any ? ", " : " ") << action.name << ' ' << n;
                any = true;
            }
        err << (any ? "\n" : " none\n");
    }
    // The lines by the family of the alphabet that made them, then the sequences' endings: they
    // add up to the events.
    err << "ombrel fuzz: lines by family:";
    // Family lines are keyed "family:name"; the ending's lines are kept under "family:ending" and
    // printed last.
    for (const FuzzFamily& family : fuzzFamilies())
        err << (&family == &fuzzFamilies().front() ? " " : ", ") << family.name << ' ' << reached[std::string("family:") + family.name];
    err << ", ending " << reached["family:ending"] << '\n';

    // The first violation of each invariant is shrunk; the others are written as they came.
    std::map<int, bool> shrunkInvariant;
    for (Found& f : found) {
        SequenceResult shown = f.run;
        // Only the first violation found (in order of ending) of each invariant is shrunk, and
        // only when the child reported no error.
        bool shrink = !shrunkInvariant[f.run.violation->invariant] && f.run.error.empty();
        if (shrink) {
            shrunkInvariant[f.run.violation->invariant] = true;
            SequenceRequest replay = request(f.seed);
            // Each trial body is set on a copy of the sequence's request and played in a fresh
            // child with the same seed and time limit.
            ShrinkResult shrunk = shrinkSequence(f.run, [&](const std::vector<std::string>& body) {
                replay.body = body;
                return runSequence(replay, options.timeLimit);
            });
            shown = shrunk.shortest;
            err << "ombrel fuzz: seed " << f.seed << ": shrunk from " << f.run.at + 1 << " to " << shown.at + 1 << " lines in "
                << shrunk.tries << " tries\n";
        }
        // Shrunk results are written from the shortest run; the others are written as the child
        // reported them.
        std::string path = writeViolation(options, f.seed, shown, shrink, err);
        if (!path.empty()) {
            err << "ombrel fuzz: " << violationText(*shown.violation) << "\n  seed " << f.seed << ", " << shown.at + 1
                << " lines: " << path << '\n';
            printReplay(options, f.seed, path, err);
        }
    }
    out << done << " sequences, " << events << " events, " << found.size() << " violations\n";
    // Any violation, the error-made ones included, gives exit status 1.
    return found.empty() ? 0 : 1;
}

} // namespace ombrel::sim
