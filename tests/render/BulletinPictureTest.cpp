// The stock lock screen's notifications as the renderer draws them, from the real artwork: each
// element is drawn inside its own frame and nothing of it outside, whatever its message holds.
#include "host/lockscreen/Bulletins.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Window.h"
#include "sim/render/Renderer.h"
#include "tests/render/PixelDifference.h"
#include "tests/host/TestDevice.h"

#include <gtest/gtest.h>

using ombrel::sim::Picture;
using quartz::Rect;
using runtime::Object;

namespace {

struct Bulletins : ::testing::Test {
    // Made before boot, as the command does.
    ombrel::sim::Renderer renderer { ombrel::sim::defaultArtworkFolder() };
    hosttest::TestDevice d;

    Picture shot()
    {
        host::DeviceState s = d->state();
        return renderer.render(d->windows(), { float(s.screenWidth), float(s.screenHeight) });
    }
    uikit::View* list()
    {
        Object* away = runtime::send<Object*>(d.awayController(), runtime::Sel("awayView"));
        return uikit::asView(runtime::send<Object*>(runtime::send<Object*>(away, runtime::Sel("bulletinController")), runtime::Sel("view")));
    }
    uikit::View* find(uikit::View* in, const std::string& className)
    {
        if (!in || in->className() == className)
            return in;
        for (const auto& sub : in->subviews())
            if (auto* found = find(sub.get(), className))
                return found;
        return nullptr;
    }
    void post(const char* app, const std::string& title, const std::string& message)
    {
        host::Status posted = d->postBulletin(app, title, message);
        ASSERT_TRUE(posted) << posted.error;
    }
};

using rendertest::compare;
using rendertest::Difference;
using rendertest::onScreen;

// Each row of the list, and its application's icon, is drawn inside its own frame.
TEST_F(Bulletins, ListRowsAndIconsDrawInsideTheirFrames)
{
    ASSERT_TRUE(d.booted) << d.booted.error;
    post("com.apple.MobileSMS", "Anna Haro", "See you at 8, don't be late");
    post("com.apple.mobilemail", "Invoice", "Your invoice for December is ready to be read");
    uikit::View* table = find(list(), "SBAwayBulletinTableView");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->subviews().size(), 2u);
    for (const auto& row : table->subviews()) {
        Picture with = shot();
        row->setHidden(true);
        Picture without = shot();
        row->setHidden(false);
        Difference rowDiff = compare(with, without, onScreen(*row));
        EXPECT_GT(rowDiff.inside, rowDiff.area / 3) << "the row's translucent background, icon and text";
        EXPECT_EQ(rowDiff.outside, 0);

        uikit::View* icon = row->viewWithTag(host::kBulletinIconTag);
        ASSERT_NE(icon, nullptr);
        icon->setHidden(true);
        Picture withoutIcon = shot();
        icon->setHidden(false);
        Difference iconDiff = compare(with, withoutIcon, onScreen(*icon));
        EXPECT_GT(iconDiff.inside, iconDiff.area / 2) << "the application's icon artwork";
        EXPECT_EQ(iconDiff.outside, 0);
    }
}

// The floating bulletin is drawn inside the floating cell's frame, above the list.
TEST_F(Bulletins, FloatingCellDrawsInsideItsFrame)
{
    ASSERT_TRUE(d.booted) << d.booted.error;
    post("com.apple.MobileSMS", "Anna Haro", "See you at 8");
    uikit::View* cell = find(list(), "SBAwayBulletinFloatingCell");
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->subviews().empty());
    Picture with = shot();
    cell->setHidden(true);
    Picture without = shot();
    Difference diff = compare(with, without, onScreen(*cell));
    EXPECT_GT(diff.inside, diff.area / 3);
    EXPECT_EQ(diff.outside, 0);
}

// Long, empty and broken messages and titles stay inside their rows.
TEST_F(Bulletins, AnyMessageStaysInsideItsRow)
{
    ASSERT_TRUE(d.booted) << d.booted.error;
    const std::string messages[] = { std::string(100000, 'W'), "", "\xff\xfe\xc3 not UTF-8 \xe2\x82", std::string(2000, ' ') + "far" };
    for (const std::string& m : messages)
        post("com.apple.MobileSMS", std::string(500, 'T'), m);
    uikit::View* table = find(list(), "SBAwayBulletinTableView");
    ASSERT_NE(table, nullptr);
    for (const auto& row : table->subviews()) {
        Picture with = shot();
        row->setHidden(true);
        Picture without = shot();
        row->setHidden(false);
        Difference diff = compare(with, without, onScreen(*row));
        EXPECT_GT(diff.inside, 0);
        EXPECT_EQ(diff.outside, 0);
    }
}

} // namespace
