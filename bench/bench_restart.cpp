// A restart of SpringBoard as "respring" causes it, in real time: from the moment the old
// SpringBoard is killed to the new one's lock screen up, locked, with its lock view. In between,
// as under `ombrel run`: the old process hands its continuation (clock, trace, hardware) to
// launchd and ends; launchd starts a fresh process, which reads the continuation, loads the
// artwork sizes, boots (host classes registered, the library loaded anew) and locks.
//
// The bench process is launchd: it never boots a device itself. Each iteration is one pair of
// lives; only the span from the kill to the lock screen is timed.

#include "host/Device.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/Shell.h"
#include "sim/Launchd.h"
#include "sim/render/Renderer.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <cstdio>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLockViewClass = "OmbrelView";

struct Root {
    pid_t owner = ::getpid();
    std::unique_ptr<ombrel::testing::TemporaryFolder> folder = std::make_unique<ombrel::testing::TemporaryFolder>("ombrel-bench");
    std::string path = folder->path() + "/device";
    bool made = ombrel::testing::ombrel({ "init", "--root", path, "--profile", "iphone5-6.1" }).status == 0;
    // A life ending runs the statics it inherited: only launchd removes the folder.
    ~Root()
    {
        if (::getpid() != owner)
            (void)folder.release();
    }
};

std::unique_ptr<host::Device> boot(const std::string& root, std::optional<host::Continuation> continuation)
{
    ombrel::sim::Renderer renderer(ombrel::sim::defaultArtworkFolder()); // artwork sizes, as `run` loads them
    foundation::setDeviceRoot(root);
    host::BootOptions options;
    options.root = root;
    options.libraryPath = OMBREL_LIBRARY_PATH;
    options.lockViewClass = kLockViewClass;
    options.continuation = std::move(continuation);
    auto device = host::makeInProcessDevice();
    if (host::Status booted = device->boot(options); !booted) {
        std::fprintf(stderr, "bench_restart: the device did not boot: %s\n", booted.error.c_str());
        return nullptr;
    }
    return device;
}

void BM_RestartToLockScreen(benchmark::State& state)
{
    static Root root;
    if (!root.made) {
        state.SkipWithError("ombrel init failed");
        return;
    }
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        int status = ombrel::sim::superviseSpringBoard([&](const std::optional<std::string>& handed) -> ombrel::sim::LifeEnd {
            ::close(fds[0]);
            if (!handed) {
                auto device = boot(root.path, std::nullopt);
                if (!device)
                    return { 1, std::nullopt };
                device->wait(1);
                const auto killed = Clock::now().time_since_epoch().count();
                foundation::system("killall SpringBoard");
                nlohmann::json handing { { "device", host::toJson(device->continuation()) }, { "killed", killed } };
                return { 0, handing.dump() };
            }
            nlohmann::json j = nlohmann::json::parse(*handed);
            auto device = boot(root.path, host::continuationFromJson(j["device"]));
            const auto up = Clock::now().time_since_epoch().count();
            if (!device || !device->state().locked)
                return { 1, std::nullopt };
            const double seconds = std::chrono::duration<double>(Clock::duration(up - j["killed"].get<Clock::rep>())).count();
            ::write(fds[1], &seconds, sizeof seconds);
            return { 0, std::nullopt };
        });
        ::close(fds[1]);
        double seconds = 0;
        const bool read = ::read(fds[0], &seconds, sizeof seconds) == sizeof seconds;
        ::close(fds[0]);
        if (status != 0 || !read) {
            state.SkipWithError(("the restart failed: status " + std::to_string(status)).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_RestartToLockScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
