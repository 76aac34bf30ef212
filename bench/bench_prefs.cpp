// The settings pane in the Settings application, as a person uses it: opening the pane's first page
// and each of its pages from the Settings application's first page (the page's row list read from
// the bundle and parsed, every row's value read from the settings file, the cells made and laid
// out, each link touched), and a switch flipped by a finger until its value is in the settings
// file, written whole to a temporary file, flushed to disk and renamed over the old one.
//
// One Settings application per process, booted once with the library on a root made by
// `ombrel init`.

#include "bench/BootedPhone.h"
#include "host/settings/SettingsApp.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

namespace {

struct Settings {
    ombrel::testing::TemporaryFolder folder { "ombrel-bench" };
    std::unique_ptr<host::SettingsApp> app;
    std::string error;

    Settings()
    {
        std::string root = folder / "device";
        error = ombrel::bench::makeRoot(root, { "--profile", "iphone5-6.1" }, {});
        if (!error.empty())
            return;
        app = host::makeInProcessSettingsApp();
        host::SettingsBootOptions options;
        options.root = root;
        options.libraryPath = OMBREL_LIBRARY_PATH;
        if (host::Status booted = app->boot(options); !booted)
            error = booted.error, app = nullptr;
    }
};

Settings& settings()
{
    static Settings s;
    return s;
}

const std::vector<std::vector<std::string>> kPages = {
    { "Ombrel" },
    { "Ombrel", "Applications" },
    { "Ombrel", "Folder" },
    { "Ombrel", "Gestures" },
    { "Ombrel", "Track & Icons" },
    { "Ombrel", "Lock Screen Items" },
    { "Ombrel", "Side Views" },
    { "Ombrel", "Left Panel" },
};

void BM_OpenPage(benchmark::State& state)
{
    Settings& s = settings();
    if (!s.app) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const std::vector<std::string>& path = kPages[std::size_t(state.range(0))];
    state.SetLabel(path.back());
    for (auto _ : state) {
        if (host::Status opened = s.app->open(path); !opened) {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        host::SettingsPage page = s.app->page();
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_OpenPage)->DenseRange(0, int(kPages.size()) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlipSwitch(benchmark::State& state)
{
    Settings& s = settings();
    if (!s.app || !s.app->open({ "Ombrel" })) {
        state.SkipWithError(s.error.empty() ? "the pane did not open" : s.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (host::Status flipped = s.app->tap("Flat Header"); !flipped) {
            state.SkipWithError(flipped.error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_FlipSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
