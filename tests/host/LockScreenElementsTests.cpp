// The stock lock screen's status bar, top bar, date header, media controls, charging view,
// plug-ins and assistant bar, driven through the device as a person's phone would be (music
// starting, the charger plugged in, the home button held) and read from what the device reports.
// Where the loaded system would replace a method, a test replacement shows that the host reaches it
// through the runtime.
#include "host/SpringBoard.h"
#include "host/lockscreen/AwayElements.h"
#include "host/lockscreen/AwayView.h"
#include "host/lockscreen/NowPlaying.h"
#include "host/lockscreen/TopBar.h"
#include "host/statusbar/StatusBar.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/media/MediaLibraryStore.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h" // uikit::kBoldSystemFontName
#include "tests/host/TestDevice.h"
#include <filesystem>
#include <gtest/gtest.h>

using namespace hosttest;
using quartz::Float;
using quartz::Point;
using quartz::Rect;
using runtime::Object;
using runtime::Sel;

namespace {

// Replaces a method for the rest of the process (each test runs in its own), keeping the previous
// implementation for the replacement to call. Classes exist once the device booted.
template<class R, class... A>
runtime::ImpOf<R, A...> replace(const char* className, const char* selector, R (*with)(Object*, Sel, A...))
{
    runtime::Class* cls = runtime::lookUpClass(className);
    EXPECT_NE(cls, nullptr) << className;
    runtime::Method* m = cls ? cls->ownMethod(Sel(selector)) : nullptr;
    EXPECT_NE(m, nullptr) << className << " has no own " << selector;
    return m ? reinterpret_cast<runtime::ImpOf<R, A...>>(runtime::setImplementation(m, runtime::TypedImp(with))) : nullptr;
}

host::AwayView* awayView(TestDevice& d)
{
    return static_cast<host::AwayView*>(runtime::send<Object*>(d.awayController(), Sel("awayView")));
}

// Unlocks with the slider and locks again: a fresh stock lock view.
void relock(TestDevice& d)
{
    d.slideTo(320);
    d->wait(1);
    d->lock();
}

const host::LockScreenLook& look(TestDevice& d, host::DeviceState& keep)
{
    keep = d->state();
    EXPECT_TRUE(keep.lockScreen);
    static const host::LockScreenLook none;
    return keep.lockScreen ? *keep.lockScreen : none;
}

// The status bar: the lock screen asks for black opaque, the home screen for the default again;
// each real change is traced once.
TEST(HostStatusBar, LockScreenAndHomeScreenStyles)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    ASSERT_TRUE(d->state().statusBar);
    EXPECT_EQ(d->state().statusBar->style, host::kStatusBarStyleBlackOpaque);
    EXPECT_EQ((host::Frame { 0, 0, 320, 20 }), d->state().statusBar->frame);
    ASSERT_NE(d.last("statusBarStyleChanged"), nullptr);
    EXPECT_EQ(d.last("statusBarStyleChanged")->fields["style"], 2);

    d.slideTo(320);
    d->wait(1);
    EXPECT_EQ(d->state().statusBar->style, host::kStatusBarStyleDefault);
    EXPECT_EQ(d.last("statusBarStyleChanged")->fields["style"], 0);
    d->lock();
    EXPECT_EQ(d.count("statusBarStyleChanged"), 3);

    // Asking again for the style it has is no change.
    runtime::send(host::springBoard().statusBar, Sel("requestStyle:animationParameters:"), host::kStatusBarStyleBlackOpaque,
        static_cast<Object*>(nullptr));
    EXPECT_EQ(d.count("statusBarStyleChanged"), 3);
}

// The crossfade is sent through the runtime: a replacement that skips it keeps the old
// background, while the style is still recorded.
TEST(HostStatusBar, ASkippedCrossfadeKeepsTheOldBackground)
{
    TestDevice d;
    auto* bar = static_cast<host::StatusBar*>(host::springBoard().statusBar.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->backgroundStyle, host::kStatusBarStyleBlackOpaque);
    replace<void>("UIStatusBar", "_crossfadeToNewBackgroundView", +[](Object*, Sel) { });
    runtime::send(bar, Sel("requestStyle:animationParameters:"), host::kStatusBarStyleBlackTranslucent, static_cast<Object*>(nullptr));
    EXPECT_EQ(d->state().statusBar->style, host::kStatusBarStyleBlackTranslucent);
    EXPECT_EQ(bar->backgroundStyle, host::kStatusBarStyleBlackOpaque);
}

// The background alpha is the background view's; a later crossfade fades the new background in up
// to it, not past it. The bar's own colour is reported as set.
TEST(HostStatusBar, BackgroundAlphaOutlivesACrossfadeAndColourIsReported)
{
    TestDevice d;
    auto* bar = static_cast<host::StatusBar*>(host::springBoard().statusBar.get());
    EXPECT_FALSE(d->state().statusBar->backgroundColor);
    runtime::send(bar, Sel("setBackgroundAlpha:"), Float(0));
    runtime::send(bar, Sel("setBackgroundColor:"), static_cast<Object*>(uikit::Color::make(0.165f, 0.612f, 0.608f, 1).get()));
    EXPECT_FLOAT_EQ(runtime::send<Float>(bar, Sel("backgroundAlpha")), 0);
    d.slideTo(320); // the home screen's style: a crossfade
    d->wait(1);
    host::DeviceState s = d->state();
    EXPECT_EQ(s.statusBar->style, host::kStatusBarStyleDefault);
    EXPECT_EQ(s.statusBar->backgroundAlpha, 0);
    EXPECT_FLOAT_EQ(bar->background->alpha(), 0);
    ASSERT_TRUE(s.statusBar->backgroundColor);
    EXPECT_EQ(*s.statusBar->backgroundColor, (host::Colour { 0.165, 0.612, 0.608, 1 }));

    runtime::send(bar, Sel("setBackgroundAlpha:"), Float(1));
    runtime::send(bar, Sel("setHidden:"), true);
    EXPECT_EQ(d->state().statusBar->backgroundAlpha, 1);
    EXPECT_TRUE(d->state().statusBar->hidden);
}

struct BarCase {
    bool media;
    float height;
};
class StockTopBar : public testing::TestWithParam<BarCase> { };

// The top bar sits under the status bar; its shadow, the bulletin list and the plug-ins hang from
// its bottom edge.
TEST_P(StockTopBar, SitsUnderTheStatusBarWithTheListUnderIt)
{
    const BarCase& c = GetParam();
    TestDevice d({}, options([&](auto& o) { o.mediaControls = c.media; }));
    host::DeviceState keep;
    const host::LockScreenLook& l = look(d, keep);
    ASSERT_TRUE(l.topBar);
    EXPECT_EQ(l.topBar->frame, (host::Frame { 0, 20, 320, c.height }));
    EXPECT_EQ(l.topBar->image, "LCDBarBackground");
    host::AwayView* v = awayView(d);
    const float bottom = 20 + c.height;
    EXPECT_FLOAT_EQ(v->topBarShadow->frame().origin.y, bottom);
    auto* list = static_cast<uikit::View*>(runtime::send<Object*>(v->bulletinController, Sel("view")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->frame(), quartz::makeRect(0, bottom, 320, 568 - bottom - host::kLockBarHeight));
    EXPECT_FLOAT_EQ(v->dateView->frame().size.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Host, StockTopBar, testing::Values(BarCase { false, host::kTopBarHeight }, BarCase { true, host::kTopBarHeightWithControls }),
    [](const auto& info) { return info.param.media ? "WithMediaControls" : "Plain"; });

// "setFrame:" reaches the bar through the runtime: a replacement that moves it up into a hidden
// status bar's place takes the list with it.
TEST(HostTopBar, AMovedBarTakesTheListWithIt)
{
    TestDevice d;
    static runtime::ImpOf<void, Rect> previous;
    previous = replace<void, Rect>("TPLCDBar", "setFrame:", +[](Object* self, Sel cmd, Rect r) {
        r.origin.y = r.origin.y > 0 ? r.origin.y - host::kStatusBarHeight : r.origin.y;
        previous(self, cmd, r);
    });
    relock(d);
    host::AwayView* v = awayView(d);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->topBar->frame(), quartz::makeRect(0, 0, 320, host::kTopBarHeight));
    auto* list = static_cast<uikit::View*>(runtime::send<Object*>(v->bulletinController, Sel("view")));
    EXPECT_FLOAT_EQ(list->frame().origin.y, host::kTopBarHeight);
    EXPECT_FLOAT_EQ(v->topBarShadow->frame().origin.y, host::kTopBarHeight);
    d->setMediaControlsShowing(true);
    EXPECT_EQ(v->topBar->frame(), quartz::makeRect(0, 0, 320, host::kTopBarHeightWithControls));
    EXPECT_FLOAT_EQ(list->frame().origin.y, host::kTopBarHeightWithControls);
}

// The clock is larger than every other header label; each label is made through
// "labelWithFontSize:origin:fontName:", whose font name arrives as a UIFont of that name.
TEST(HostDateHeader, ClockAndDateLabels)
{
    TestDevice d;
    static std::vector<std::pair<Float, std::string>> made;
    static runtime::ImpOf<Object*, Float, Point, Object*> previous;
    previous = replace<Object*, Float, Point, Object*>("SBAwayDateView", "labelWithFontSize:origin:fontName:",
        +[](Object* self, Sel cmd, Float size, Point origin, Object* font) {
            // What a replacement reads of the font: its name and size, through the runtime.
            made.emplace_back(font ? runtime::send<Float>(font, Sel("pointSize")) : 0,
                font ? runtime::send<std::string>(font, Sel("fontName")) : "");
            EXPECT_EQ(made.back().first, size);
            return previous(self, cmd, size, origin, font);
        });
    relock(d);
    using Made = std::vector<std::pair<Float, std::string>>;
    EXPECT_EQ(made, (Made { { host::kClockFontSize, host::kClockFontName }, { host::kDateFontSize, uikit::kBoldSystemFontName } }));
    EXPECT_GT(host::kClockFontSize, 60);
    host::DeviceState keep;
    const auto& labels = look(d, keep).topBar->labels;
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "09:41");
    EXPECT_EQ(labels[0].size, host::kClockFontSize);
    EXPECT_EQ(labels[1].text, "Tuesday, January 15");
    EXPECT_EQ(labels[1].colour, (host::Colour { 1, 1, 1, 1 }));
    // Both inside the bar, the date under the clock.
    EXPECT_GE(labels[1].frame.y, labels[0].frame.y + labels[0].frame.height);
    EXPECT_LE(labels[1].frame.y + labels[1].frame.height, host::kTopBarHeight);
    d->wait(60);
    EXPECT_EQ(d->state().lockScreen->topBar->labels[0].text, "09:42");
}

// Music starting and stopping while the lock screen is up: the bar grows and fades in, the header
// shows the song, the artwork plug-in appears; then all of it goes. Songs come from the media
// library when it has any.
TEST(HostMediaControls, OnAndOffAtRunTime)
{
    TestDevice d;
    {
        auto path = foundation::hostPath(media::kMediaLibraryPath);
        ASSERT_TRUE(path);
        std::filesystem::create_directories(std::filesystem::path(*path).parent_path());
        auto writer = media::MediaLibraryWriter::open(*path);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->addSong("Blue Hour", "Ana Ruiz", "Nocturnes"));
        ASSERT_TRUE(writer->addSong("Second", "Someone", "Else"));
        ASSERT_TRUE(writer->commit());
    }
    Object* controller = d.awayController();
    EXPECT_FALSE(runtime::send<bool>(controller, Sel("isShowingMediaControls")));

    d->setMediaControlsShowing(true);
    EXPECT_TRUE(runtime::send<bool>(controller, Sel("isShowingMediaControls")));
    EXPECT_EQ(d.names().back(), "mediaControlsShown");
    ASSERT_NE(d.last("pluginShown"), nullptr);
    EXPECT_EQ(d.last("pluginShown")->fields["plugin"], "NowPlayingArtPluginController");
    host::DeviceState keep;
    const host::LockScreenLook& on = look(d, keep);
    EXPECT_EQ(on.topBar->frame.height, host::kTopBarHeightWithControls);
    host::AwayView* v = awayView(d);
    EXPECT_LT(v->topBar->presentation().opacity, 0.01f); // fading in from nothing
    EXPECT_EQ(on.plugins, std::vector<std::string> { "NowPlayingArtPluginController" });
    std::vector<std::string> shown;
    for (const host::LabelLook& label : on.topBar->labels)
        if (!label.hidden)
            shown.push_back(label.text);
    EXPECT_EQ(shown, (std::vector<std::string> { "09:41", "Blue Hour", "Ana Ruiz", "Nocturnes" }));
    EXPECT_EQ(runtime::send<std::string>(v->dateView, Sel("title")), "Blue Hour");
    // The artwork and its reflection under it, inside the plug-in's view, under the bar.
    // Held: the plug-in and its view go when the controls do, and the test still asks the view.
    runtime::Ref<uikit::View> plugin(static_cast<uikit::View*>(runtime::send<Object*>(v->pluginController, Sel("view"))));
    ASSERT_NE(plugin, nullptr);
    EXPECT_FLOAT_EQ(plugin->frame().origin.y, 20 + host::kTopBarHeightWithControls);
    ASSERT_EQ(plugin->subviews().size(), 2u);
    EXPECT_TRUE(runtime::isKindOfClass(plugin->subviews()[0].get(), runtime::lookUpClass("UIImageView")));
    EXPECT_EQ(plugin->subviews()[1]->className(), "NowPlayingReflectionView");
    EXPECT_FLOAT_EQ(plugin->subviews()[1]->frame().origin.y, quartz::maxY(plugin->subviews()[0]->frame()));
    d->wait(1);
    EXPECT_EQ(d->state().lockScreen->topBar->alpha, 1);
    EXPECT_FLOAT_EQ(v->topBar->presentation().opacity, 1);

    d->setMediaControlsShowing(false);
    EXPECT_EQ(d.names().back(), "mediaControlsHidden");
    EXPECT_FALSE(runtime::send<bool>(controller, Sel("isShowingMediaControls")));
    d->wait(1);
    const host::LockScreenLook& off = look(d, keep);
    EXPECT_EQ(off.topBar->frame, (host::Frame { 0, 20, 320, host::kTopBarHeight }));
    EXPECT_EQ(off.topBar->alpha, 1);
    EXPECT_TRUE(off.plugins.empty());
    ASSERT_EQ(off.topBar->labels.size(), 2u);
    EXPECT_FALSE(off.topBar->labels[1].hidden);
    EXPECT_EQ(plugin->superview(), nullptr);
    // Asking for what already is changes nothing.
    d->setMediaControlsShowing(false);
    EXPECT_EQ(d.count("mediaControlsHidden"), 1);
}

// Music playing outlives the lock screen: the next one comes up with the controls; the boot
// option starts with them. Without a media library the song is a fixed one.
TEST(HostMediaControls, PlayingMusicCarriesOverToTheNextLockScreen)
{
    TestDevice d({}, options([](auto& o) { o.mediaControls = true; }));
    host::AwayView* v = awayView(d);
    EXPECT_EQ(runtime::send<std::string>(v->dateView, Sel("title")), host::kFallbackTitle);
    d.slideTo(320);
    d->wait(1);
    EXPECT_FALSE(d->state().lockScreen);
    d->lock();
    host::DeviceState keep;
    EXPECT_EQ(look(d, keep).topBar->frame.height, host::kTopBarHeightWithControls);
    EXPECT_EQ(keep.lockScreen->plugins, std::vector<std::string> { "NowPlayingArtPluginController" });
    EXPECT_TRUE(keep.mediaControls);
}

struct ChargingCase {
    const char* name;
    bool lockViewAgrees; // the lock view's "shouldShowChargingView"
};
class StockCharging : public testing::TestWithParam<ChargingCase> { };

// Plugged in: the charging view shows (only when the lock view agrees) and dims the wallpaper;
// unplugged, both go back.
TEST_P(StockCharging, ShowsOnlyWhenTheLockViewAgrees)
{
    const bool agrees = GetParam().lockViewAgrees;
    TestDevice d;
    if (!agrees)
        replace<bool>("SBAwayView", "shouldShowChargingView", +[](Object*, Sel) { return false; });
    d->setCharging(true);
    EXPECT_TRUE(d->state().charging);
    host::DeviceState keep;
    const host::LockScreenLook& on = look(d, keep);
    EXPECT_EQ(bool(on.chargingView), agrees);
    EXPECT_EQ(on.wallpaperAlpha, agrees ? host::kChargingWallpaperAlpha : 1);
    EXPECT_EQ(d.count("chargingViewShown"), agrees ? 1 : 0);
    if (agrees) {
        EXPECT_EQ(on.chargingImage, "BatteryReflection");
        EXPECT_EQ(*on.chargingView, (host::Frame { 0, 20 + host::kTopBarHeight + host::kChargingViewGap, 320, host::kChargingViewHeight }));
    }
    d->setCharging(false);
    const host::LockScreenLook& off = look(d, keep);
    EXPECT_FALSE(off.chargingView);
    EXPECT_EQ(off.wallpaperAlpha, 1);
    EXPECT_EQ(d.count("chargingViewHidden"), agrees ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Host, StockCharging, testing::Values(ChargingCase { "Agrees", true }, ChargingCase { "Refuses", false }),
    [](const auto& info) { return info.param.name; });

// The battery reflection's image and the wallpaper's alpha are set through the runtime.
TEST(HostCharging, ImageAndWallpaperAlphaGoThroughTheRuntime)
{
    TestDevice d;
    static runtime::ImpOf<void, Float> previousAlpha;
    previousAlpha = replace<void, Float>("SBWallpaperView", "setAlpha:", +[](Object* self, Sel cmd, Float) { previousAlpha(self, cmd, 1); });
    static runtime::ImpOf<void, Object*> previousImage;
    previousImage = replace<void, Object*>("SBBatteryReflectionView", "setImage:",
        +[](Object* self, Sel cmd, Object*) { previousImage(self, cmd, static_cast<Object*>(nullptr)); });
    d->setCharging(true);
    host::DeviceState keep;
    const host::LockScreenLook& l = look(d, keep);
    ASSERT_TRUE(l.chargingView);
    EXPECT_EQ(l.chargingImage, "");
    EXPECT_EQ(l.wallpaperAlpha, 1);
}

// The other stock plug-in: shown under the top bar, taken away, and switched off for good when a
// replacement of the plug-ins' "viewWillAppear:" sends it "disable" first.
TEST(HostRemotePlugin, ShownHiddenAndDisabled)
{
    TestDevice d;
    d->setRemotePluginShowing(true);
    host::DeviceState keep;
    EXPECT_EQ(look(d, keep).plugins, std::vector<std::string> { "RCLockScreenController" });
    EXPECT_EQ(d.last("pluginShown")->fields["plugin"], "RCLockScreenController");
    d->setRemotePluginShowing(false);
    EXPECT_TRUE(look(d, keep).plugins.empty());
    EXPECT_EQ(d.last("pluginHidden")->fields["plugin"], "RCLockScreenController");

    static runtime::ImpOf<void, bool> previous;
    previous = replace<void, bool>("SBAwayViewPluginController", "viewWillAppear:", +[](Object* self, Sel cmd, bool animated) {
        if (runtime::isKindOfClass(self, runtime::lookUpClass("RCLockScreenController")))
            runtime::send(self, Sel("disable"));
        previous(self, cmd, animated);
    });
    d->setRemotePluginShowing(true);
    EXPECT_TRUE(look(d, keep).plugins.empty());
    EXPECT_EQ(d.names().back(), "pluginDisabled");
    EXPECT_EQ(d.count("pluginShown"), 1);
    d->setRemotePluginShowing(false);
    EXPECT_EQ(d.count("pluginHidden"), 1); // it was not showing
    // The artwork plug-in overrides nothing: the replacement runs for it too, and it shows.
    d->setMediaControlsShowing(true);
    EXPECT_EQ(look(d, keep).plugins, std::vector<std::string> { "NowPlayingArtPluginController" });
}

// The assistant's bar across the bottom, made with "initWithFrame:"; the slider fades under it.
TEST(HostAssistant, BarComesAndGoes)
{
    TestDevice d(Phone("5.1.1", 320, 480));
    static runtime::ImpOf<Object*, Rect> previous;
    static Rect asked;
    previous = replace<Object*, Rect>("SBAssistantAwayBottomView", "initWithFrame:", +[](Object* self, Sel cmd, Rect r) {
        asked = r;
        return previous(self, cmd, r);
    });
    host::AwayView* v = awayView(d);
    d->setAssistantShowing(true);
    EXPECT_EQ(asked, quartz::makeRect(0, 480 - host::kAssistantBarHeight, 320, host::kAssistantBarHeight));
    host::DeviceState keep;
    ASSERT_TRUE(look(d, keep).assistantBar);
    EXPECT_EQ(*keep.lockScreen->assistantBar, (host::Frame { 0, 384, 320, 96 }));
    EXPECT_FLOAT_EQ(v->lockBar->alpha(), 0);
    EXPECT_EQ(d.names().back(), "assistantShown");
    d->setAssistantShowing(false);
    EXPECT_FALSE(look(d, keep).assistantBar);
    EXPECT_FLOAT_EQ(v->lockBar->alpha(), 1);
    EXPECT_EQ(d.names().back(), "assistantHidden");
}

// The passcode keypad is asked for through the runtime: a replacement that refuses it keeps it
// away, as one does while a sheet is open.
TEST(HostPasscodeKeypad, ARefusedKeypadStaysAway)
{
    TestDevice d(Phone("6.1", 320, 568, "1234"));
    static runtime::ImpOf<void, bool, bool> previous;
    static bool refuse = true;
    previous = replace<void, bool, bool>("SBSlidingAlertDisplay", "setShowingDeviceLock:animated:",
        +[](Object* self, Sel cmd, bool show, bool animated) { previous(self, cmd, show && !refuse, animated); });
    d.slideTo(320);
    EXPECT_FALSE(d->state().passcodeKeypadShown);
    EXPECT_EQ(d.count("passcodeKeypadShown"), 0);
    refuse = false;
    runtime::send(d.awayController(), Sel("unlockWithSound:"), false);
    EXPECT_TRUE(d->state().passcodeKeypadShown);
}

} // namespace
