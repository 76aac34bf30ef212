// The notification list fitted between the header (or the status bar) and the track, hidden by a
// setting or while an unlock runs, and its cells letting touches through to the table.
#include "tests/appearance/AppearanceFixture.h"

using namespace appearancetest;

namespace {

using BulletinList = AppearanceFixture;

TEST_F(BulletinList, IsFittedBetweenTheHeaderAndTheTrack)
{
    boot(); // 320x480
    Object* list = bulletinListView();
    ASSERT_NE(list, nullptr);
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> settings;
        bool topBarHidden;
        Rect frame; // for a request of (5, 200, 310, 50)
    } cases[] = {
        { "below the top bar", { { "kTrackSize", "60" }, { "kTrackMarginBottom", "10" } }, false, quartz::makeRect(5, 116, 310, 284) },
        { "below the status bar", { { "kTrackSize", "60" }, { "kTrackMarginBottom", "10" } }, true, quartz::makeRect(5, 20, 310, 380) },
        { "not repositioned", { { "kTrackSize", "60" }, { "kTrackMarginBottom", "10" }, { "kRepositionBulletin", "false" } }, true,
            quartz::makeRect(5, 116, 310, 284) },
        { "a track taller than the room left", { { "kTrackSize", "300" }, { "kTrackMarginBottom", "100" } }, false, quartz::makeRect(5, 116, 310, 0) },
        { "fractions truncated", { { "kTrackSize", "60.7" }, { "kTrackMarginBottom", "10.2" } }, false, quartz::makeRect(5, 116, 310, 282) },
        { "turned off", { { "enabled", "false" } }, false, quartz::makeRect(5, 200, 310, 50) },
    };
    for (const auto& c : cases) {
        resetSettings();
        set(c.settings);
        // The top bar below a 20-point status bar, as the phone lays it out.
        runtime::send(topBar(), Sel("setFrame:"), quartz::makeRect(0, 20, 320, 96));
        runtime::send(topBar(), Sel("setHidden:"), c.topBarHidden);
        runtime::send(list, Sel("setFrame:"), quartz::makeRect(5, 200, 310, 50));
        EXPECT_TRUE(sameRect(frameOf(list), c.frame)) << c.what << ": y " << frameOf(list).origin.y << " h " << frameOf(list).size.height;
    }
}

// A list outside a lock view (no superview) keeps the frame it is given.
TEST_F(BulletinList, AListWithoutALockViewKeepsItsFrame)
{
    boot();
    runtime::Ref<uikit::View> loose = uikit::View::make("SBAwayBulletinListView", quartz::makeRect(0, 0, 10, 10));
    runtime::send(loose, Sel("setFrame:"), quartz::makeRect(5, 200, 310, 50));
    EXPECT_TRUE(sameRect(loose->frame(), quartz::makeRect(5, 200, 310, 50)));
}

TEST_F(BulletinList, StaysHiddenBySettingAndWhileAnUnlockRuns)
{
    boot();
    Object* list = bulletinListView();
    auto show = [&] {
        runtime::send(list, Sel("setHidden:"), false);
        runtime::send(list, Sel("setAlpha:"), Float(1));
        return std::pair { runtime::send<bool>(list, Sel("isHidden")), runtime::send<Float>(list, Sel("alpha")) };
    };
    EXPECT_EQ(show(), std::pair(false, Float(1))) << "stock";
    set({ { "kHideBulletin", "true" } });
    EXPECT_EQ(show(), std::pair(true, Float(0)));
    set({ { "enabled", "false" } });
    EXPECT_EQ(show(), std::pair(false, Float(1))) << "turned off";
    resetSettings();
    runtime::send(lockView(), Sel("prepareForUnlock"));
    EXPECT_EQ(show(), std::pair(true, Float(0))) << "an unlock in progress";
    runtime::send(lockView(), Sel("prepareForRelock"));
    EXPECT_EQ(show(), std::pair(false, Float(1))) << "relocked";
}

TEST_F(BulletinList, CellContentsLetTouchesThroughWhenSwipesClear)
{
    boot();
    auto content = [] {
        runtime::Ref<Object> cell = runtime::alloc(runtime::lookUpClass("SBBulletinCellContentView"));
        runtime::Ref<Object> made(runtime::send<Object*>(cell, Sel("_initForLayoutStyle:"), std::int32_t(0)));
        return uikit::asView(made.get())->isUserInteractionEnabled();
    };
    EXPECT_FALSE(content()) << "swipes clear by default";
    set({ { "kDismissBulletinsEnabled", "false" } });
    EXPECT_TRUE(content());
    set({ { "kDismissBulletinsEnabled", "true" }, { "enabled", "false" } });
    EXPECT_TRUE(content());
}

} // namespace

namespace {

// Forced into the list, a bulletin arriving on an empty list does not float; without the setting
// (or with the system off) it does.
TEST_F(BulletinList, ForcedIntoTheListNothingFloats)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> settings;
        bool floats;
    } cases[] = {
        { "stock", {}, true },
        { "forced", { { "kForceNotificationsToList", "true" } }, false },
        { "forced, turned off", { { "kForceNotificationsToList", "true" }, { "enabled", "false" } }, true },
    };
    boot();
    for (const auto& c : cases) {
        resetSettings();
        set(c.settings);
        device->lock(); // a fresh lock screen with an empty list
        ASSERT_TRUE(device->postBulletin("com.apple.MobileSMS", "Anna", "Hi")) << c.what;
        device->wait(0.5);
        ASSERT_EQ(device->state().bulletins.size(), 1u) << c.what;
        EXPECT_EQ(device->state().bulletins[0].floating, c.floats) << c.what;
        EXPECT_EQ(find("SBAwayBulletinFloatingCell")->superview()->superview()->isHidden(), !c.floats) << c.what;
        unlock();
    }
}

} // namespace
