// A quick-action gesture from the recogniser's action to the widget action: "awayTap:" sent to the
// stock lock view as the tap recogniser sends it, through the music-controls check, the gesture
// code read from the settings (the loader's cache warm), the widget list built from the lock view's
// settings, to the action, which a counter replaces here so only the way to it is timed.
//
//   Wifi:  a tap, code 2 of ["note", "wifi", "torch"]: one action.
//   Torch: a swipe to the right, code 3: the cameras enumerated up to the first with a flash (the
//          back one), the action sent once.
//
// One device per process, booted once with the library on a root made by `ombrel init`.

#include "bench/BootedPhone.h"
#include "host/Device.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

namespace {

using runtime::Object;
using runtime::Sel;

std::int64_t g_actions = 0;
void count(Object*, Sel) { ++g_actions; }

struct Phone {
    ombrel::testing::TemporaryFolder folder { "ombrel-bench" };
    std::unique_ptr<host::Device> device;
    std::string error;
    Object* stockView = nullptr;

    Phone()
    {
        std::string root = folder / "device";
        error = ombrel::bench::makeRoot(root, { "--profile", "iphone5-6.1" },
            { { "kActivatorTap", "2" }, { "kActivatorDoubleTap", "no" }, { "kActivatorSlideRight", "3" },
                { "kWidgets", R"({"enabled": ["note", "wifi", "torch"]})" } });
        if (!error.empty() || !(device = ombrel::bench::bootWithLibrary(root, OMBREL_LIBRARY_PATH, error)))
            return;
        device->wait(1);
        static const Sel shared("sharedAwayController"), awayView("awayView");
        stockView = runtime::send<Object*>(runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), shared), awayView);
        runtime::Class* away = runtime::lookUpClass("SBAwayView");
        for (const char* action : { "activatorWifi", "activatorTorchToggle" })
            if (runtime::Method* m = runtime::getInstanceMethod(away, Sel(action)))
                runtime::setImplementation(m, &count);
        if (!stockView)
            error = "no stock lock view";
    }
};

Phone& phone()
{
    static Phone p;
    return p;
}

// The recogniser's action, sent as the recogniser sends it (its argument is the recogniser, which
// these handlers do not read).
void gesture(benchmark::State& state, const char* handler)
{
    Phone& p = phone();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    const Sel action(handler);
    g_actions = 0;
    for (auto _ : state)
        runtime::send(p.stockView, action, static_cast<Object*>(nullptr));
    if (g_actions != std::int64_t(state.iterations()))
        state.SkipWithError("the widget action did not run once per gesture");
}

void Wifi(benchmark::State& state) { gesture(state, "awayTap:"); }
void Torch(benchmark::State& state) { gesture(state, "awaySwipeRight:"); }

BENCHMARK(Wifi);
BENCHMARK(Torch);

} // namespace

BENCHMARK_MAIN();
