// The other stock elements: the wallpaper kept opaque, the battery reflection dropped, the
// assistant's bar without height, and the passcode keypad kept away while a note is open.
#include "tests/appearance/AppearanceFixture.h"
#include <algorithm>
#include <optional>

using namespace appearancetest;

namespace {

using LockScreenElements = AppearanceFixture;

TEST_F(LockScreenElements, WallpaperReflectionAndAssistantBarFollowTheSettings)
{
    boot();
    runtime::Ref<uikit::View> wallpaper(find("SBWallpaperView")); // outlives the lock screen
    ASSERT_NE(wallpaper, nullptr);
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> settings;
        Float wallpaperAlpha; // for a fade to 0.4
        bool reflection;      // the battery reflection keeps its image
        Float assistantHeight; // for a bar made 96 high
    } cases[] = {
        { "defaults", {}, 1, false, 0 },
        { "charging view on, its background on, stock slider bar", { { "kDisableChargingViewBackground", "false" }, { "kLockBarDisabled", "false" } }, 0.4f, true, 96 },
        { "charging view off", { { "kDisableChargingViewBackground", "false" }, { "kDisableChargingView", "true" } }, 1, true, 0 },
        { "turned off", { { "enabled", "false" } }, 0.4f, true, 96 },
    };
    for (const auto& c : cases) {
        resetSettings();
        set(c.settings);
        runtime::send(wallpaper, Sel("setAlpha:"), Float(0.4f));
        EXPECT_FLOAT_EQ(wallpaper->alpha(), c.wallpaperAlpha) << c.what;

        runtime::Ref<uikit::View> reflection = uikit::View::make("SBBatteryReflectionView", quartz::makeRect(0, 0, 320, 120));
        runtime::send(reflection, Sel("setImage:"), uikit::Image::named("BatteryReflection"));
        auto* image = static_cast<uikit::Image*>(runtime::send<Object*>(reflection, Sel("image")));
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->name() == "BatteryReflection", c.reflection) << c.what;

        runtime::Ref<Object> bar = runtime::alloc(runtime::lookUpClass("SBAssistantAwayBottomView"));
        runtime::Ref<Object> made(runtime::send<Object*>(bar, Sel("initWithFrame:"), quartz::makeRect(0, 384, 320, 96)));
        EXPECT_FLOAT_EQ(frameOf(made).size.height, c.assistantHeight) << c.what;
        EXPECT_FLOAT_EQ(frameOf(made).size.width, 320) << c.what;
    }
    // Once the lock screen is gone the wallpaper fades as the stock asks.
    unlock();
    runtime::send(wallpaper, Sel("setAlpha:"), Float(0.4f));
    EXPECT_FLOAT_EQ(wallpaper->alpha(), 0.4f);
}

struct Keypad : AppearanceFixture {
    void unlockAttempt()
    {
        Object* away = runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), Sel("sharedAwayController"));
        runtime::send(away, Sel("unlockWithSound:"), false);
        device->wait(1);
    }
};

TEST_F(Keypad, StaysAwayWhileANoteIsOpenAndHidesTheTrackOtherwise)
{
    makeRoot("iphone4s-5.1.1", "1234");
    boot();
    device->wait(1);
    runtime::send(stockLockView(), Sel("presentNoteInView"));
    device->wait(1);
    ASSERT_TRUE(libraryState()["responderGuard"].get<bool>());
    unlockAttempt();
    EXPECT_FALSE(device->state().passcodeKeypadShown) << "the note's keyboard is in use";
    EXPECT_TRUE(runtime::send<bool>(lockView(), Sel("shouldShowTrack")));

    runtime::send(stockLockView(), Sel("noteDidCancel:"), static_cast<Object*>(nullptr));
    device->wait(1);
    ASSERT_FALSE(libraryState()["responderGuard"].get<bool>());
    unlockAttempt();
    EXPECT_TRUE(device->state().passcodeKeypadShown);
    EXPECT_FALSE(runtime::send<bool>(lockView(), Sel("shouldShowTrack")));
    EXPECT_TRUE(device->enterPasscode("1234"));
    device->wait(2);
    EXPECT_FALSE(device->state().locked);
}

} // namespace

namespace {

// The artwork plug-in laid out for the flat header: the reflection hidden, the artwork raised to
// just under the header (or under the status bar when the header is off); the other stock plug-in
// switched off whenever it is about to appear.
TEST_F(LockScreenElements, PluginsFollowTheFlatHeader)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> settings;
        std::optional<Float> artworkY; // nothing: left where the stock put it
        bool reflectionHidden;
        bool viewHidden;
    } cases[] = {
        { "stock header", {}, std::nullopt, false, false },
        { "flat header", { { "kDateHeaderFlat", "true" } }, 96, true, false },
        { "flat header, header off", { { "kDateHeaderFlat", "true" }, { "kDateHeaderDisabled", "true" } }, 0, true, false },
        { "artwork off", { { "kArtworkViewDisabled", "true" } }, std::nullopt, false, true },
    };
    for (const auto& c : cases) {
        freshRoot();
        set(c.settings);
        auto check = [&] {
            boot();
            device->wait(1);
            device->setMediaControlsShowing(true);
            device->wait(1);
            // The plug-in's view holds the artwork and, under it, the reflection.
            uikit::View* reflection = find("NowPlayingReflectionView");
            uikit::View* plugin = reflection ? reflection->superview() : nullptr;
            if (!plugin)
                std::exit(2);
            uikit::View* art = nullptr;
            for (const auto& sub : plugin->subviews())
                if (sub->className() == "UIImageView")
                    art = sub.get();
            bool ok = art && reflection->isHidden() == c.reflectionHidden && plugin->isHidden() == c.viewHidden;
            if (ok && c.artworkY)
                ok = art->frame().origin.y == *c.artworkY;
            std::exit(ok ? 0 : 1);
        };
        ASSERT_EXIT(check(), ::testing::ExitedWithCode(0), "") << c.what;
    }
}

TEST_F(LockScreenElements, TheOtherPluginIsSwitchedOffWhenItWouldAppear)
{
    boot();
    std::size_t from = eventCount();
    device->setRemotePluginShowing(true);
    device->wait(1);
    auto events = eventsSince(from);
    EXPECT_NE(std::find(events.begin(), events.end(), "pluginDisabled"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "pluginShown"), events.end());
}

} // namespace
