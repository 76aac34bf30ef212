// One settings-loader call on an unchanged, complete settings file: read and parsed every call,
// served from the loader's cache (one stat and a compare), and, for a file changed within the
// current second (which the cache may not take), read every call with the last parse reused.

#include "platform/foundation/PropertyList.h"
#include "settings/DefaultSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempDeviceRoot.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <ctime>

namespace {

// The cache takes a file only once the wall-clock second it last changed in has passed.
void waitUntilFileIsSettled(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return;
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > st.st_ctim.tv_sec)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::int64_t g_changeSecond = 0;

void loadSettings(benchmark::State& state, bool cached, bool changedThisSecond = false)
{
    ombrel::testing::TempDeviceRoot root { "ombrel-bench" };
    std::string path = root.path(ombrel::kSettingsFilePath);
    foundation::writePropertyList(path, ombrel::defaultSettings());
    waitUntilFileIsSettled(path);
    if (changedThisSecond) {
        // The clock held in the second the file changed in, however long the benchmark runs.
        struct stat st;
        ::stat(path.c_str(), &st);
        g_changeSecond = st.st_ctim.tv_sec;
        ombrel::setCoarseSecondsForTesting([] { return g_changeSecond; });
    }
    ombrel::setSettingsCacheEnabled(cached);
    for (auto _ : state) {
        foundation::Value settings = ombrel::loadSettings();
        benchmark::DoNotOptimize(settings);
    }
    if (ombrel::loadSettings().count() != 57)
        state.SkipWithError("the settings file did not load");
    ombrel::setSettingsCacheEnabled(true);
    ombrel::setCoarseSecondsForTesting(nullptr);
}

void BM_LoadSettingsParsedEveryCall(benchmark::State& state)
{
    loadSettings(state, false);
}

void BM_LoadSettingsFromCache(benchmark::State& state)
{
    loadSettings(state, true);
}

void BM_LoadSettingsChangedThisSecond(benchmark::State& state)
{
    loadSettings(state, true, true);
}

BENCHMARK(BM_LoadSettingsParsedEveryCall);
BENCHMARK(BM_LoadSettingsFromCache);
BENCHMARK(BM_LoadSettingsChangedThisSecond);

} // namespace

BENCHMARK_MAIN();
