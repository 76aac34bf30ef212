// Clearing the notifications with a swipe to the left, as a finger does it on the phone: on the
// list and on the floating bulletin, short of the threshold and past it, to the right, and the
// vertical scrolling given up once the list is pulled aside.
#include "tests/appearance/AppearanceFixture.h"
#include <algorithm>

using namespace appearancetest;

namespace {

struct BulletinSwipe : AppearanceFixture {
    void post(int bulletins, bool alert = false)
    {
        for (int k = 0; k < bulletins; ++k) {
            ASSERT_TRUE(device->postBulletin("com.apple.MobileSMS", "Message " + std::to_string(k + 1), "See you at 8"));
        }
        if (alert) {
            ASSERT_TRUE(device->showSystemAlert("Low Battery"));
        }
        device->wait(1);
    }
    uikit::View* table() const { return find("SBAwayBulletinTableView"); }
    uikit::View* floatingCell() const { return find("SBAwayBulletinFloatingCell"); }
    // A view's frame on the screen (every window lies at the screen's origin).
    static Rect onScreen(uikit::View* view)
    {
        Rect r = view->frame();
        r.origin = view->superview()->convertPointTo(r.origin, nullptr);
        return r;
    }
    // A horizontal drag from (x, y) by dx, in steps of 5 points, lifted (or not) at the end.
    void drag(double x, double y, double dx, bool lift = true)
    {
        ASSERT_TRUE(device->touchDown(x, y));
        const int steps = int(std::abs(dx) / 5);
        for (int k = 1; k <= steps; ++k)
            device->touchMove(x + dx * k / steps, y);
        if (lift) {
            device->touchUp(x + dx, y);
            device->wait(1);
        }
    }
    std::size_t shown() const { return device->state().bulletins.size(); }
};

TEST_F(BulletinSwipe, TheListSlidesBackShortOfAThirdAndClearsPastIt)
{
    boot(); // 320 wide
    post(3);
    ASSERT_EQ(shown(), 3u);
    uikit::View* list = table();
    ASSERT_NE(list, nullptr);
    Rect r = onScreen(list);
    ASSERT_GT(r.size.height, 40);
    const double y = r.origin.y + 20, x = 200;
    struct Case {
        const char* what;
        double dx;
        std::size_t left;
    } cases[] = {
        { "to the right", 60, 3 },
        { "100 points left: short of 320 / 3", -100, 3 },
        { "110 points left: past it", -110, 0 },
    };
    for (const auto& c : cases) {
        std::size_t before = eventCount();
        drag(x, y, c.dx);
        EXPECT_EQ(shown(), c.left) << c.what;
        EXPECT_EQ(list->frame().origin.x, 0) << c.what << ": back in place either way";
        auto events = eventsSince(before);
        EXPECT_EQ(std::count(events.begin(), events.end(), "bulletinRemoved"), std::ptrdiff_t(3 - c.left)) << c.what;
    }
}

TEST_F(BulletinSwipe, TheListFollowsTheFingerLeftOnlyAndStopsScrollingPastTwentyPoints)
{
    boot();
    post(3);
    uikit::View* list = table();
    ASSERT_NE(list, nullptr);
    Rect r = onScreen(list);
    const double y = r.origin.y + 20;
    drag(200, y, 40, false);
    EXPECT_EQ(list->frame().origin.x, 0) << "a drag to the right leaves the list";
    device->touchMove(185, y);
    EXPECT_EQ(list->frame().origin.x, -15);
    EXPECT_TRUE(runtime::send<bool>(list, Sel("isScrollingEnabled"))) << "15 points: still scrolls";
    device->touchMove(175, y);
    EXPECT_EQ(list->frame().origin.x, -25);
    EXPECT_FALSE(runtime::send<bool>(list, Sel("isScrollingEnabled"))) << "25 points: no more";
    device->touchMove(170, y);
    EXPECT_FALSE(runtime::send<bool>(list, Sel("isScrollingEnabled"))) << "while the list is held aside";
    device->touchUp(170, y);
    EXPECT_TRUE(runtime::send<bool>(list, Sel("isScrollingEnabled")));
    device->wait(1);
    EXPECT_EQ(list->frame().origin.x, 0);
    EXPECT_EQ(shown(), 3u);
}

// A system alert and two bulletins go together, whichever of the two is swiped.
TEST_F(BulletinSwipe, ClearingTakesAlertsAndBulletinsFromTheListOrTheFloatingBulletin)
{
    for (bool floating : { false, true }) {
        freshRoot();
        ASSERT_EXIT(
            {
                boot();
                if (floating) {
                    ASSERT_TRUE(device->postBulletin("com.apple.MobileSMS", "Anna", "Hi"));
                    device->wait(1);
                    // The others arrive while one floats: they join the list, the floating one too.
                    // So the floating bulletin is swiped alone first, then the list.
                }
                post(floating ? 0 : 2, !floating);
                uikit::View* target = floating ? floatingCell() : table();
                if (!target || target->isHidden() || target->superview()->superview()->isHidden())
                    std::exit(3);
                Rect r = onScreen(target);
                std::size_t before = eventCount();
                drag(r.origin.x + 200, r.origin.y + 20, -150);
                auto events = eventsSince(before);
                long removed = std::count(events.begin(), events.end(), "bulletinRemoved");
                long dismissed = std::count(events.begin(), events.end(), "alertDismissed");
                bool ok = shown() == 0 && removed == (floating ? 1 : 2) && dismissed == (floating ? 0 : 1);
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (floating ? "the floating bulletin" : "the list");
    }
}

// A swipe the system cancels (a call, an alert) slides the list back, clears nothing, and gives the
// list its scrolling and the screen its dimming back.
TEST_F(BulletinSwipe, ACancelledSwipeSlidesBackAndClearsNothing)
{
    boot();
    post(3);
    uikit::View* list = table();
    ASSERT_NE(list, nullptr);
    const double y = onScreen(list).origin.y + 20;
    drag(200, y, -150, false);
    EXPECT_EQ(list->frame().origin.x, -150);
    EXPECT_FALSE(runtime::send<bool>(list, Sel("isScrollingEnabled")));
    std::size_t from = eventCount();
    device->touchCancel(50, y);
    device->wait(1);
    EXPECT_EQ(list->frame().origin.x, 0);
    EXPECT_TRUE(runtime::send<bool>(list, Sel("isScrollingEnabled")));
    EXPECT_EQ(shown(), 3u);
    auto events = eventsSince(from);
    EXPECT_NE(std::find(events.begin(), events.end(), "dimTimerRestarted"), events.end());
}

// Turned off, a swipe moves nothing and clears nothing.
TEST_F(BulletinSwipe, NothingClearsWithSwipesTurnedOff)
{
    makeRoot();
    set({ { "kDismissBulletinsEnabled", "false" } });
    boot();
    post(3);
    uikit::View* list = table();
    Rect r = onScreen(list);
    drag(200, r.origin.y + 20, -150);
    EXPECT_EQ(shown(), 3u);
    EXPECT_EQ(list->frame().origin.x, 0);
}

} // namespace
