// The side views at the scale of a full phone: a lock-view set-up with both delivered plug-ins
// installed and chosen, on an address book of 10,000 contacts and a library of 1,000 playlists
// (the settings pass makes every plug-in once, the search makes the chosen ones again), the first
// touch after it pulling the contacts panel in, and a touch-moved event while the finger drags the
// contacts panel in from the edge.
//
// One device per process, booted once with the library on a root made by `ombrel init`.

#include "bench/BootedPhone.h"
#include "host/Device.h"
#include "plugins/PluginIdentifiers.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kContacts = plugins::kContactsIdentifier;
constexpr const char* kPlaylists = plugins::kPlaylistsIdentifier;

struct Phone {
    ombrel::testing::TemporaryFolder folder { "ombrel-bench" };
    std::unique_ptr<host::Device> device;
    std::string error;

    Phone()
    {
        std::string root = folder / "device";
        error = ombrel::bench::makeRoot(root, { "--profile", "iphone5-6.1", "--contacts", "10000", "--playlists", "1000" },
            { { "kRightView", kContacts }, { "kLeftView", kPlaylists } });
        if (!error.empty())
            return;
        device = ombrel::bench::bootWithLibrary(root, OMBREL_LIBRARY_PATH, error);
    }
};

Phone& phone()
{
    static Phone* made = new Phone; // one device per process
    return *made;
}

// The phone, or nothing when it could not be made (the benchmark is then skipped with the reason).
Phone* bootedPhone(benchmark::State& state)
{
    Phone& p = phone();
    if (p.error.empty())
        return &p;
    state.SkipWithError(p.error.c_str());
    return nullptr;
}

// Unlocks through the lock view's thumb dragged onto the unlock button (the stock knob is gone);
// false, with the benchmark skipped, when the phone stayed locked.
bool unlock(benchmark::State& state, Phone& p)
{
    host::DeviceState screen = p.device->state();
    p.device->touchDown(screen.screenWidth / 2, screen.screenHeight - 77.5);
    for (int i = 1; i <= 10; ++i)
        p.device->touchMove(screen.screenWidth / 2 + i * (screen.screenWidth / 2 - 47) / 10, screen.screenHeight - 77.5);
    p.device->touchMove(screen.screenWidth - 47, screen.screenHeight - 77.5);
    p.device->touchUp(screen.screenWidth - 47, screen.screenHeight - 77.5);
    p.device->wait(1);
    if (!p.device->state().locked)
        return true;
    state.SkipWithError("the drag onto the unlock button did not unlock");
    return false;
}

// Unlock, then the timed lock: the lock view's set-up with its side views.
void LockViewSetUpWithBothPanels(benchmark::State& state)
{
    Phone* p = bootedPhone(state);
    if (!p)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        if (!unlock(state, *p))
            return;
        state.ResumeTiming();
        p->device->lock();
    }
}
BENCHMARK(LockViewSetUpWithBothPanels)->Unit(benchmark::kMillisecond)->Iterations(10);

// After a fresh set-up, the first touch: the finger lands on the right edge and pulls the
// contacts panel 20 points in. The run loop's first layout pass after the lock comes with it, and
// loads the panel's list: its rows are made and sorted then, at the first question for them.
void FirstPullOfTheContactsPanel(benchmark::State& state)
{
    Phone* p = bootedPhone(state);
    if (!p)
        return;
    host::DeviceState screen = p->device->state();
    for (auto _ : state) {
        state.PauseTiming();
        if (!unlock(state, *p))
            return;
        p->device->lock();
        state.ResumeTiming();
        p->device->touchDown(screen.screenWidth - 3, screen.screenHeight / 2);
        p->device->touchMove(screen.screenWidth - 23, screen.screenHeight / 2);
        state.PauseTiming();
        p->device->touchUp(screen.screenWidth - 23, screen.screenHeight / 2); // too short a pull: it slides back
        p->device->wait(1);
        state.ResumeTiming();
    }
}
BENCHMARK(FirstPullOfTheContactsPanel)->Unit(benchmark::kMillisecond)->Iterations(10);

// A touch-moved event while the finger holds the contacts panel, back and forth over 150 points.
void DragThePanel(benchmark::State& state)
{
    Phone* p = bootedPhone(state);
    if (!p)
        return;
    host::DeviceState screen = p->device->state();
    p->device->touchDown(screen.screenWidth - 3, screen.screenHeight / 2);
    int step = 0;
    for (auto _ : state) {
        double x = screen.screenWidth - 10 - (step++ % 150);
        p->device->touchMove(x, screen.screenHeight / 2);
    }
    p->device->touchCancel(screen.screenWidth - 160, screen.screenHeight / 2);
    p->device->wait(1);
}
BENCHMARK(DragThePanel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
