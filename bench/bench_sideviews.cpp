// The side views at the scale of a full phone: a lock-view set-up with both delivered plug-ins
// installed and chosen, on an address book of 10,000 contacts and a library of 1,000 playlists
// (the settings pass makes every plug-in once, the search makes the chosen ones again), and a
// touch-moved event while the finger drags the contacts panel in from the edge.
//
// One device per process, booted once with the library on a root made by `ombrel init`.

#include "host/Device.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

constexpr const char* kContacts = "vellumdrift274615-com.qx.contacts-imsosupercool";
constexpr const char* kPlaylists = "vellumdrift274615-com.qx.playlists-imsosupercool";

struct Phone {
    ombrel::testing::TemporaryFolder folder { "ombrel-bench" };
    std::unique_ptr<host::Device> device;
    std::string error;

    Phone()
    {
        std::string root = folder / "device";
        auto init = ombrel::testing::ombrel({ "init", "--root", root, "--profile", "iphone5-6.1", "--contacts", "10000", "--playlists", "1000" });
        if (init.status != 0) {
            error = "ombrel init failed: " + init.err;
            return;
        }
        for (auto [key, id] : { std::pair { "kRightView", kContacts }, std::pair { "kLeftView", kPlaylists } })
            if (ombrel::testing::ombrel({ "settings", "--root", root, "set", key, id }).status != 0) {
                error = "ombrel settings set failed";
                return;
            }
        // The loader's cache takes a file only once the second it last changed in has passed.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        host::BootOptions options;
        options.root = root;
        options.libraryPath = OMBREL_LIBRARY_PATH;
        device = host::makeInProcessDevice();
        if (host::Status booted = device->boot(options); !booted)
            error = "boot failed: " + booted.error;
    }
};

Phone& phone()
{
    static Phone* made = new Phone; // one device per process
    return *made;
}

// Unlock (the stock knob is gone, so through the lock view's thumb onto the unlock button), then
// the timed lock: the lock view's set-up with its side views.
void LockViewSetUpWithBothPanels(benchmark::State& state)
{
    Phone& p = phone();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    host::DeviceState screen = p.device->state();
    for (auto _ : state) {
        state.PauseTiming();
        p.device->touchDown(screen.screenWidth / 2, screen.screenHeight - 77.5);
        for (int i = 1; i <= 10; ++i)
            p.device->touchMove(screen.screenWidth / 2 + i * (screen.screenWidth / 2 - 47) / 10, screen.screenHeight - 77.5);
        p.device->touchMove(screen.screenWidth - 47, screen.screenHeight - 77.5);
        p.device->touchUp(screen.screenWidth - 47, screen.screenHeight - 77.5);
        p.device->wait(1);
        if (p.device->state().locked) {
            state.SkipWithError("the drag onto the unlock button did not unlock");
            return;
        }
        state.ResumeTiming();
        p.device->lock();
    }
}
BENCHMARK(LockViewSetUpWithBothPanels)->Unit(benchmark::kMillisecond)->Iterations(10);

// A touch-moved event while the finger holds the contacts panel, back and forth over 150 points.
void DragThePanel(benchmark::State& state)
{
    Phone& p = phone();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    host::DeviceState screen = p.device->state();
    p.device->touchDown(screen.screenWidth - 3, screen.screenHeight / 2);
    int step = 0;
    for (auto _ : state) {
        double x = screen.screenWidth - 10 - (step++ % 150);
        p.device->touchMove(x, screen.screenHeight / 2);
    }
    p.device->touchCancel(screen.screenWidth - 160, screen.screenHeight / 2);
    p.device->wait(1);
}
BENCHMARK(DragThePanel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
