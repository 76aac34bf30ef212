// The status bar while the lock view is up (themed like the flat header, without its background,
// moved with the music controls) and after it: every change undone, the status bar as it was
// before the lock.
#include "tests/appearance/AppearanceFixture.h"
#include <array>
#include <cmath>
#include <optional>

using namespace appearancetest;

namespace {

using StatusBar = AppearanceFixture;

Float backgroundAlpha(Object* bar) { return runtime::send<Float>(bar, Sel("backgroundAlpha")); }

TEST_F(StatusBar, TakesTheThemeOrLosesItsBackgroundAtSetUp)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> settings;
        Float alpha;
        std::optional<std::array<Float, 4>> colour;
        Float y = 0;
    } cases[] = {
        { "stock", {}, 1, std::nullopt },
        { "flat, themed green", { { "kDateHeaderFlat", "true" }, { "kDateHeaderTheme", "_green" }, { "kDateHeaderAlpha", "1.0" } }, 0,
            std::array<Float, 4> { 0.165f, 0.612f, 0.608f, 1 } },
        { "flat, themed purple at 0.8", { { "kDateHeaderFlat", "true" }, { "kDateHeaderTheme", "_purple" }, { "kDateHeaderAlpha", "0.8" } }, 0,
            std::array<Float, 4> { 0.275f, 0.047f, 0.447f, 0.8f } },
        { "flat, not themed, background off", { { "kDateHeaderFlat", "true" }, { "kDateHeaderTheme", "_green" }, { "kThemeStatusBar", "false" },
            { "kHideStatusBarBackground", "true" } }, 0, std::nullopt },
        { "flat, themed, background off: no colour", { { "kDateHeaderFlat", "true" }, { "kDateHeaderTheme", "_green" }, { "kHideStatusBarBackground", "true" } }, 0,
            std::nullopt },
        { "flat, a theme not in the table", { { "kDateHeaderFlat", "true" }, { "kDateHeaderTheme", "_mauve" } }, 0, std::nullopt },
        { "background off", { { "kHideStatusBarBackground", "true" } }, 0, std::nullopt },
        // The top bar moves up into its place: left there, the status bar would be drawn over it.
        { "hidden at the top: slid out of sight, the background left alone", { { "kHideStatusBar", "true" }, { "kHideStatusBarBackground", "true" } }, 1,
            std::nullopt, -20 },
        { "turned off", { { "enabled", "false" }, { "kHideStatusBarBackground", "true" } }, 1, std::nullopt },
    };
    for (const auto& c : cases) {
        freshRoot();
        set(c.settings);
        // One device per process: each row boots in a child.
        auto setUpLook = [&] {
            boot();
            device->wait(1);
            host::StatusBarLook look = *device->state().statusBar;
            bool ok = look.backgroundAlpha == c.alpha && look.frame.y == c.y && !look.hidden
                && look.backgroundColor.has_value() == c.colour.has_value();
            if (ok && c.colour) {
                const auto& [r, g, b, a] = *c.colour;
                ok = std::abs(look.backgroundColor->red - r) < 1e-3 && std::abs(look.backgroundColor->green - g) < 1e-3
                    && std::abs(look.backgroundColor->blue - b) < 1e-3 && std::abs(look.backgroundColor->alpha - a) < 1e-3;
            }
            std::exit(ok ? 0 : 1);
        };
        ASSERT_EXIT(setUpLook(), ::testing::ExitedWithCode(0), "") << c.what;
    }
}

// A status bar below the top of its window (as after a stock layout that moved it) slides out of
// sight over 0.2 s, and the background setting is then not applied; the reset puts it back.
TEST_F(StatusBar, BelowTheTopItSlidesOutAndComesBack)
{
    makeRoot();
    set({ { "kHideStatusBar", "true" }, { "kHideStatusBarBackground", "true" } });
    boot();
    Object* bar = statusBar();
    runtime::send(lockView(), Sel("resetStatusBar")); // the set-up at the top took the background off
    ASSERT_FLOAT_EQ(backgroundAlpha(bar), 1);
    runtime::send(bar, Sel("setFrame:"), quartz::makeRect(0, 20, 320, 20));
    runtime::send(lockView(), Sel("setupStatusBar"));
    device->wait(0.1);
    Float halfway = uikit::asView(bar)->presentedFrame().origin.y;
    EXPECT_GT(halfway, -20);
    EXPECT_LT(halfway, 20);
    device->wait(0.2);
    EXPECT_EQ(frameOf(bar).origin.y, -20);
    EXPECT_FLOAT_EQ(backgroundAlpha(bar), 1) << "not applied when the bar slides out";
    runtime::send(lockView(), Sel("resetStatusBar"));
    EXPECT_EQ(frameOf(bar).origin.y, 0);
    EXPECT_FLOAT_EQ(backgroundAlpha(bar), 1);
    EXPECT_FALSE(uikit::asView(bar)->isHidden());
}

// Whatever the lock screen did to the status bar, the phone unlocked shows it as it was before the
// lock: each row locks with its settings, goes through the music controls (which move a hidden
// status bar), a notification and a swipe, then unlocks.
TEST_F(StatusBar, IsAsItWasBeforeTheLockOnceUnlocked)
{
    boot();
    unlock();
    ASSERT_TRUE(device->state().statusBar);
    const host::StatusBarLook before = *device->state().statusBar;
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> settings;
    } cases[] = {
        { "defaults", {} },
        { "flat, themed", { { "kDateHeaderFlat", "true" }, { "kDateHeaderTheme", "_pink" }, { "kDateHeaderAlpha", "0.5" } } },
        { "header disabled, status bar hidden", { { "kDateHeaderDisabled", "true" }, { "kHideStatusBar", "true" } } },
        { "no background", { { "kHideStatusBarBackground", "true" }, { "kDateHeaderFlat", "true" } } },
        { "turned off", { { "enabled", "false" }, { "kDateHeaderFlat", "true" } } },
    };
    for (const auto& c : cases) {
        resetSettings();
        set(c.settings);
        device->lock();
        device->wait(1);
        device->setMediaControlsShowing(true);
        device->wait(0.5);
        device->setMediaControlsShowing(false);
        device->wait(0.5);
        ASSERT_TRUE(device->postBulletin("com.apple.MobileSMS", "Anna", "Hi")) << c.what;
        device->wait(0.5);
        unlock();
        ASSERT_FALSE(device->state().locked) << c.what;
        const host::StatusBarLook after = *device->state().statusBar;
        EXPECT_EQ(after.style, before.style) << c.what;
        EXPECT_EQ(after.frame, before.frame) << c.what;
        EXPECT_EQ(after.hidden, before.hidden) << c.what;
        EXPECT_EQ(after.backgroundAlpha, before.backgroundAlpha) << c.what;
        EXPECT_EQ(after.backgroundColor, before.backgroundColor) << c.what;
    }
}

} // namespace
