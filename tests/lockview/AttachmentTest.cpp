// The stock lock view tied to the system: the top bar captured and coloured, the stock slider bar
// hidden and slid, first-responder refusal, the charging view, the voice assistant and the
// pattern-lock add-on.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/ImageView.h"
#include "tests/lockview/DeviceFixture.h"

using namespace lockviewtest;
using quartz::Rect;
using runtime::Object;
using runtime::Sel;

namespace {

using Attachment = DeviceFixture;

// Fetches the bar by sending "topBar" to the stock lock view.
Object* topBar(Object* stock) { return runtime::send<Object*>(stock, Sel("topBar")); }

// The library's recorded top-bar height must match the bar's frame height after boot. The stock
// view must also refuse multiple touches and take touches exclusively.
TEST_F(Attachment, CapturesTheTopBarOnce)
{
    boot();
    Object* bar = topBar(stockLockView());
    ASSERT_NE(bar, nullptr);
    auto state = libraryState();
    EXPECT_FLOAT_EQ(state["topBarHeight"].get<float>(), runtime::send<Rect>(bar, Sel("frame")).size.height);
    EXPECT_EQ(state["initialised"], true);
    EXPECT_FALSE(runtime::send<bool>(stockLockView(), Sel("isMultipleTouchEnabled")));
    EXPECT_TRUE(runtime::send<bool>(stockLockView(), Sel("isExclusiveTouch")));
}

// Flat header with the "_purple" theme at alpha 0.8. The bar's image must be unnamed and 320 wide,
// 96 high, or 133 when the media controls show. With the background shown, the colour must be
// exactly (0.275, 0.047, 0.447, 0.8); with it hidden, either there is no colour or its red is not
// 0.275.
TEST_F(Attachment, FlatHeaderGetsATransparentImageAndTheThemeColour)
{
    struct Case {
        bool mediaControls;
        bool hideBackground;
        quartz::Float imageHeight;
    } cases[] = { { false, false, 96 }, { true, false, 133 }, { false, true, 96 } };
    for (auto c : cases) {
        SCOPED_TRACE(std::string("media controls ") + (c.mediaControls ? "on" : "off") + ", date header background "
            + (c.hideBackground ? "hidden" : "shown"));
        // Settings are written in the parent; the options and boot happen in the child, so each
        // case starts from its own root.
        freshRoot();
        setSetting("kDateHeaderFlat", "true");
        setSetting("kDateHeaderTheme", "_purple");
        setSetting("kDateHeaderAlpha", "0.8");
        if (c.hideBackground)
            setSetting("kHideDateHeaderBackground", "true");
        ASSERT_EXIT(
            {
                options.mediaControls = c.mediaControls;
                boot();
                Object* bar = topBar(stockLockView());
                auto* image = static_cast<uikit::Image*>(runtime::send<Object*>(bar, Sel("image")));
                auto* colour = static_cast<uikit::Color*>(runtime::send<Object*>(bar, Sel("backgroundColor")));
                bool imageOk = image && image->name().empty() && image->size().height == c.imageHeight && image->size().width == 320;
                bool colourOk = c.hideBackground
                    ? !colour || colour->red != 0.275f
                    : colour && colour->red == 0.275f && colour->green == 0.047f && colour->blue == 0.447f && colour->alpha == 0.8f;
                std::exit(imageOk && colourOk ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "media " << c.mediaControls << " hide background " << c.hideBackground;
    }
}

// Hiding the header also makes the away controller answer that the lock status bar should show the
// time.
TEST_F(Attachment, DisabledHeaderIsHidden)
{
    makeRoot();
    setSetting("kDateHeaderDisabled", "true");
    boot();
    EXPECT_TRUE(runtime::send<bool>(topBar(stockLockView()), Sel("isHidden")));
    Object* controller = runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), Sel("sharedAwayController"));
    EXPECT_TRUE(runtime::send<bool>(controller, Sel("shouldShowLockStatusBarTime")));
}

// With the pattern-lock add-on, the stock slider stays visible. Its will-appear and did-disappear
// notifications set and then clear the lock view's disableInteraction ivar.
TEST_F(Attachment, PatternLockKeepsTheStockSliderAndPreparesTheLockView)
{
    options.androidLock = true;
    boot();
    Object* bar = runtime::send<Object*>(stockLockView(), Sel("lockBar"));
    EXPECT_FALSE(runtime::send<bool>(bar, Sel("isHidden")));
    Object* lv = lockView();
    runtime::send(stockLockView(), Sel("ombrelNotifyAndroidLockWillAppear"));
    EXPECT_TRUE(*runtime::ivarAddress<bool>(lv, "disableInteraction"));
    runtime::send(stockLockView(), Sel("ombrelNotifyAndroidLockDidDisappear"));
    EXPECT_FALSE(*runtime::ivarAddress<bool>(lv, "disableInteraction"));
}

// The host's answer is taken before the guard is set. The guard forces a refusal, and clearing it
// restores that same answer rather than a fixed true.
TEST_F(Attachment, FirstResponderRefusedOnlyWithTheGuard)
{
    boot();
    Object* stock = stockLockView();
    bool hostAnswer = runtime::send<bool>(stock, Sel("canBecomeFirstResponder"));
    runtime::send(lockView(), Sel("disableResignResponder:"), true);
    EXPECT_FALSE(runtime::send<bool>(stock, Sel("canBecomeFirstResponder")));
    runtime::send(lockView(), Sel("disableResignResponder:"), false);
    EXPECT_EQ(runtime::send<bool>(stock, Sel("canBecomeFirstResponder")), hostAnswer);
}

// The device reports charging, yet the setting stops the stock view from asking to show the
// charging view.
TEST_F(Attachment, ChargingViewFollowsTheSetting)
{
    options.charging = true;
    makeRoot();
    setSetting("kDisableChargingView", "true");
    boot();
    EXPECT_FALSE(runtime::send<bool>(stockLockView(), Sel("shouldShowChargingView")));
}

// Each change is given 0.2 s to animate before the thumb's presented opacity is read: 0 while the
// assistant shows, 1 after it goes.
TEST_F(Attachment, AssistantHidesAndShowsTheTrack)
{
    boot();
    device->wait(0.2);
    auto* thumb = static_cast<uikit::View*>(runtime::send<Object*>(lockView(), Sel("trackSlider")));
    device->setAssistantShowing(true);
    device->wait(0.2);
    EXPECT_FLOAT_EQ(thumb->presentedOpacity(), 0);
    device->setAssistantShowing(false);
    device->wait(0.2);
    EXPECT_FLOAT_EQ(thumb->presentedOpacity(), 1);
}

// hideLockBar moves the bar's frame straight to the stock view's bottom edge. After 0.1 s the
// presented frame is still above that edge, which shows the move is animated. showLockBar puts the
// bar back to the view's height minus its own.
TEST_F(Attachment, StockSliderSlidesOutAndBack)
{
    makeRoot();
    setSetting("kLockBarDisabled", "false");
    boot();
    Object* stock = stockLockView();
    Object* bar = runtime::send<Object*>(stock, Sel("lockBar"));
    Rect start = runtime::send<Rect>(bar, Sel("frame"));
    quartz::Float height = runtime::send<Rect>(stock, Sel("frame")).size.height;
    runtime::send(stock, Sel("hideLockBar"));
    EXPECT_EQ(runtime::send<Rect>(bar, Sel("frame")).origin.y, height);
    device->wait(0.1);
    EXPECT_LT(static_cast<uikit::View*>(bar)->presentedFrame().origin.y, height); // still sliding
    runtime::send(stock, Sel("showLockBar"));
    EXPECT_EQ(runtime::send<Rect>(bar, Sel("frame")).origin.y, height - start.size.height);
}

} // namespace
