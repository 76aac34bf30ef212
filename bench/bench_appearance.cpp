// One layout pass of the whole lock screen through every restyling replacement, as the stock lock
// screen lays it out: the status bar's style request (and its crossfade), the top bar's frame,
// alpha, image and shadow, the date view's music layout and controls, the notification list's
// frame, visibility and alpha with 20 bulletins on it, and the wallpaper's alpha. Each replacement
// reads the settings (flat header, chosen font, colour and clock offset, status bar hidden) at
// every call: through the loader's cache (the target), and with the cache off for comparison.
//
// One device per process, booted once with the library on a root made by `ombrel init`.

#include "bench/BootedPhone.h"
#include "host/Device.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/View.h"
#include "platform/uikit/Window.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

namespace {

using quartz::Float;
using runtime::Object;
using runtime::Sel;

uikit::View* find(uikit::View* view, const char* className)
{
    if (view->className() == className)
        return view;
    for (auto& sub : view->subviews())
        if (uikit::View* found = find(sub.get(), className))
            return found;
    return nullptr;
}

struct Phone {
    ombrel::testing::TemporaryFolder folder { "ombrel-bench" };
    std::unique_ptr<host::Device> device;
    std::string error;
    Object *statusBar = nullptr, *topBar = nullptr, *dateView = nullptr, *list = nullptr, *wallpaper = nullptr;
    runtime::Ref<uikit::Image> background = uikit::Image::named("LCDBarBackground");

    uikit::View* find(const char* className)
    {
        for (uikit::Window* window : device->windows())
            if (uikit::View* found = ::find(window, className))
                return found;
        return nullptr;
    }

    Phone()
    {
        std::string root = folder / "device";
        error = ombrel::bench::makeRoot(root, { "--profile", "iphone5-6.1" },
            { { "kDateHeaderFlat", "true" }, { "kDateHeaderFont", "Chalkduster" }, { "kDateHeaderFontColor", "_red" },
                { "kDateHeaderFontOffset", "25" }, { "kHideStatusBar", "true" } });
        if (!error.empty() || !(device = ombrel::bench::bootWithLibrary(root, OMBREL_LIBRARY_PATH, error)))
            return;
        device->wait(1);
        for (int k = 0; k < 20; ++k)
            if (host::Status posted = device->postBulletin("com.apple.MobileSMS", "Message " + std::to_string(k), "See you at 8"); !posted) {
                error = posted.error;
                return;
            }
        device->wait(1);
        statusBar = find("UIStatusBar");
        topBar = find("TPLCDBar");
        dateView = find("SBAwayDateView");
        list = find("SBAwayBulletinListView");
        wallpaper = find("SBWallpaperView");
        if (!statusBar || !topBar || !dateView || !list || !wallpaper)
            error = "an element of the lock screen is missing";
        else if (device->state().bulletins.size() != 20)
            error = "the list does not hold 20 bulletins";
    }
};

Phone& phone()
{
    static Phone p;
    return p;
}

void layoutPass(benchmark::State& state, bool cache)
{
    Phone& p = phone();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    auto setCache = reinterpret_cast<void (*)(bool)>(p.device->librarySymbol("ombrelSetSettingsCacheEnabled"));
    setCache(cache);
    static const Sel requestStyle("requestStyle:animationParameters:"), setFrame("setFrame:"), setAlpha("setAlpha:"),
        setImage("setImage:"), shadowImage("shadowImage"), resize("resizeAndPositionNowPlayingLabels"),
        showControls("setIsShowingControls:"), setHidden("setHidden:"), frame("frame");
    runtime::Class* lcd = runtime::lookUpClass("TPLCDBar");
    const quartz::Rect barFrame = quartz::makeRect(0, 20, 320, 96);
    const quartz::Rect listFrame = runtime::send<quartz::Rect>(p.list, frame);
    for (auto _ : state) {
        runtime::send(p.statusBar, requestStyle, std::int32_t(0), static_cast<Object*>(nullptr));
        runtime::send(p.topBar, setFrame, barFrame);
        runtime::send(p.topBar, setAlpha, Float(1));
        runtime::send(p.topBar, setImage, p.background);
        benchmark::DoNotOptimize(runtime::send<Object*>(lcd, shadowImage));
        runtime::send(p.dateView, resize);
        runtime::send(p.dateView, showControls, false);
        runtime::send(p.list, setFrame, listFrame);
        runtime::send(p.list, setHidden, false);
        runtime::send(p.list, setAlpha, Float(1));
        runtime::send(p.wallpaper, setAlpha, Float(1));
    }
    setCache(true);
}

void LayoutPass(benchmark::State& state) { layoutPass(state, true); }
void LayoutPassWithoutCache(benchmark::State& state) { layoutPass(state, false); }

BENCHMARK(LayoutPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutPassWithoutCache)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
