// The status bar and the top bar while the lock screen is up, driven as the stock lock screen
// drives them: each row sets the settings, sends the stock message to the element on screen and
// reads what the element took.
#include "host/statusbar/StatusBar.h"
#include "tests/appearance/AppearanceFixture.h"

using namespace appearancetest;

namespace {

using TopBar = AppearanceFixture;

TEST_F(TopBar, FrameAlphaImageAndShadowFollowTheSettings)
{
    boot();
    Object* bar = topBar();
    ASSERT_NE(bar, nullptr);
    Object* stockImage = uikit::Image::named("LCDBarBackground").leak();
    runtime::Class* lcd = runtime::lookUpClass("TPLCDBar");
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> settings;
        Rect request;
        Rect frame;            // what the bar takes for the request
        Float alpha;           // ... for a fade to 0.3
        bool blankImage;       // the background became the transparent top bar image
        bool blankShadow;
    } cases[] = {
        { "stock settings", {}, quartz::makeRect(0, 20, 320, 96), quartz::makeRect(0, 20, 320, 96), 0.3f, false, false },
        { "status bar hidden", { { "kHideStatusBar", "true" } }, quartz::makeRect(0, 20, 320, 96), quartz::makeRect(0, 0, 320, 96), 0.3f, false, false },
        { "already at the top", { { "kHideStatusBar", "true" } }, quartz::makeRect(0, 0, 320, 96), quartz::makeRect(0, 0, 320, 96), 0.3f, false, false },
        { "flat header", { { "kDateHeaderFlat", "true" } }, quartz::makeRect(0, 20, 320, 96), quartz::makeRect(0, 20, 320, 96), 1, true, false },
        { "bare header", { { "kHideDateHeaderBackground", "true" } }, quartz::makeRect(0, 20, 320, 96), quartz::makeRect(0, 20, 320, 96), 1, true, true },
        { "header disabled", { { "kDateHeaderDisabled", "true" } }, quartz::makeRect(0, 20, 320, 96), quartz::makeRect(0, 20, 320, 96), 0.3f, false, true },
        { "turned off", { { "enabled", "false" }, { "kHideStatusBar", "true" }, { "kDateHeaderFlat", "true" }, { "kDateHeaderDisabled", "true" } },
            quartz::makeRect(0, 20, 320, 96), quartz::makeRect(0, 20, 320, 96), 0.3f, false, false },
    };
    for (const auto& c : cases) {
        resetSettings();
        set(c.settings);
        runtime::send(bar, Sel("setFrame:"), c.request);
        runtime::send(bar, Sel("setAlpha:"), Float(0.3f));
        runtime::send(bar, Sel("setImage:"), stockImage);
        auto* image = static_cast<uikit::Image*>(runtime::send<Object*>(bar, Sel("image")));
        auto* shadow = static_cast<uikit::Image*>(runtime::send<Object*>(lcd, Sel("shadowImage")));
        EXPECT_TRUE(sameRect(frameOf(bar), c.frame)) << c.what << ": y " << frameOf(bar).origin.y;
        EXPECT_FLOAT_EQ(runtime::send<Float>(bar, Sel("alpha")), c.alpha) << c.what;
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->name().empty(), c.blankImage) << c.what;
        ASSERT_NE(shadow, nullptr) << c.what;
        EXPECT_EQ(shadow->name().empty(), c.blankShadow) << c.what;
        if (c.blankImage) {
            EXPECT_EQ(image->size().width, 320) << c.what;
        }
    }
}

// Once the lock screen is gone, an LCD bar elsewhere in the system keeps what it is given, and the
// status bar takes the style asked for; while it was up, it kept the lock screen's.
TEST_F(TopBar, OtherBarsAndTheStatusBarStyleAreStockOnceTheLockScreenIsGone)
{
    makeRoot();
    set({ { "kHideStatusBar", "true" }, { "kDateHeaderFlat", "true" }, { "kDateHeaderDisabled", "true" } });
    boot();
    uikit::View* status = statusBar();
    ASSERT_NE(status, nullptr);
    runtime::send(status, Sel("requestStyle:animationParameters:"), std::int32_t(0), static_cast<Object*>(nullptr));
    EXPECT_EQ(runtime::send<std::int32_t>(status, Sel("style")), 1) << "the lock screen's style";
    unlock();
    runtime::send(status, Sel("requestStyle:animationParameters:"), std::int32_t(0), static_cast<Object*>(nullptr));
    EXPECT_EQ(runtime::send<std::int32_t>(status, Sel("style")), 0);

    runtime::Ref<uikit::View> other = uikit::View::make("TPLCDBar", quartz::makeRect(0, 0, 320, 96));
    runtime::send(other, Sel("setFrame:"), quartz::makeRect(0, 20, 320, 96));
    runtime::send(other, Sel("setAlpha:"), Float(0.3f));
    runtime::send(other, Sel("setImage:"), uikit::Image::named("LCDBarBackground"));
    EXPECT_EQ(frameOf(other).origin.y, 20);
    EXPECT_FLOAT_EQ(other->alpha(), 0.3f);
    EXPECT_EQ(static_cast<uikit::Image*>(runtime::send<Object*>(other, Sel("image")))->name(), "LCDBarBackground");
    auto* shadow = static_cast<uikit::Image*>(runtime::send<Object*>(runtime::lookUpClass("TPLCDBar"), Sel("shadowImage")));
    EXPECT_EQ(shadow->name(), "LCDBarShadow");
}

// The first status bar is remembered even with the system turned off, so that turning it on later
// finds it.
TEST_F(TopBar, TheStatusBarIsCapturedWithTheSystemOff)
{
    makeRoot();
    set({ { "enabled", "false" } });
    boot();
    EXPECT_TRUE(libraryState()["statusBarCaptured"].get<bool>());
    unlock();
    set({ { "enabled", "true" }, { "kHideStatusBarBackground", "true" } });
    device->lock();
    device->wait(1);
    EXPECT_FLOAT_EQ(runtime::send<Float>(statusBar(), Sel("backgroundAlpha")), 0) << "the next lock view's set-up acts on it";
}

// The status bar crossfades to a new background unless the lock screen is up with the background
// hidden; turned off, the system is the stock status bar.
TEST_F(TopBar, TheStatusBarKeepsItsBackgroundOffOnlyWhileTheLockScreenIsUp)
{
    makeRoot();
    set({ { "kHideStatusBarBackground", "true" } });
    boot();
    auto* status = static_cast<host::StatusBar*>(statusBar());
    ASSERT_NE(status, nullptr);
    const std::int32_t before = status->backgroundStyle;
    runtime::send(status, Sel("requestStyle:animationParameters:"), std::int32_t(2), static_cast<Object*>(nullptr));
    EXPECT_EQ(status->style, 1);
    EXPECT_EQ(status->backgroundStyle, before) << "no crossfade while the lock screen is up";
    set({ { "enabled", "false" } });
    runtime::send(status, Sel("requestStyle:animationParameters:"), std::int32_t(2), static_cast<Object*>(nullptr));
    EXPECT_EQ(status->style, 2);
    EXPECT_EQ(status->backgroundStyle, 2);
}

} // namespace
