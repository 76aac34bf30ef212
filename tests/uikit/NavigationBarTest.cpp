// A navigation bar shows its top item: the title view centred, the bar button items as buttons at
// the edges; a lift on a button sends the item's action to its target with the item, and the
// buttons stay the same objects through the layout passes of a touch.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/NavigationBar.h"
#include "platform/uikit/Window.h"
#include <gtest/gtest.h>

using namespace uikit;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// One entry per action sent: the selector name and the sender it came with.
std::vector<std::pair<std::string, Object*>> g_sent;
void saved(Object*, Sel cmd, Object* sender) { g_sent.emplace_back(cmd.name(), sender); }

TEST(NavigationBar, ShowsTheTopItemAndSendsItsButtonsActions)
{
    runtime::AutoreleasePool pool;
    // One function answers both selectors; the logged name tells save from cancel.
    runtime::ClassBuilder("BarTestTarget", "NSObject").instancesOf<Object>().method("save:", &saved).method("cancel:", &saved).registerClass();
    Ref<Object> target = runtime::alloc(runtime::lookUpClass("BarTestTarget"));
    Ref<Window> window = Window::make(quartz::makeRect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    Ref<NavigationBar> bar = NavigationBar::make(quartz::makeRect(0, 100, 310, 44));
    window->addSubview(bar.get());
    // The title is left empty because the label set as title view is what shows.
    Ref<NavigationItem> item = NavigationItem::make("");
    bar->pushNavigationItem(item.get(), false);
    Ref<Label> title = Label::make(quartz::makeRect(0, 0, 0, 0));
    title->setText("Note");
    // sizeToFit gives the label the size of its text, so its centre can be checked.
    title->sizeToFit();
    item->setTitleView(title.get());
    Ref<BarButtonItem> cancel = BarButtonItem::make("Cancel", UIBarButtonItemStyleBordered, target.get(), Sel("cancel:"));
    Ref<BarButtonItem> save = BarButtonItem::make("Save", UIBarButtonItemStyleBordered, target.get(), Sel("save:"));
    item->setLeftBarButtonItem(cancel.get());
    item->setRightBarButtonItem(save.get());
    // The buttons and the title view are placed by this layout pass.
    Application::shared().layoutIfNeeded();

    ASSERT_NE(bar->leftButton(), nullptr);
    ASSERT_NE(bar->rightButton(), nullptr);
    EXPECT_EQ(title->superview(), bar.get());
    // (155, 22) is the middle of the 310 x 44 bar in the bar's own coordinates.
    EXPECT_EQ(title->center(), (quartz::Point { 155, 22 }));
    // The left button starts a margin in from the left edge, 7 points down; the right one ends a
    // margin before the bar's 310-point width.
    EXPECT_EQ(bar->leftButton()->frame().origin, (quartz::Point { kBarButtonMargin, 7 }));
    const Rect right = bar->rightButton()->frame();
    EXPECT_EQ(right.origin.x + right.size.width, 310 - kBarButtonMargin);
    EXPECT_EQ(right.size.height, kBarButtonHeight);

    NavigationButton* shown = bar->rightButton();
    // A point inside the right button, converted to window coordinates (the null target) because
    // sendTouch takes those.
    const Point at = shown->convertPointTo({ right.size.width / 2, 15 }, nullptr);
    g_sent.clear();
    Application::shared().sendTouch(TouchPhase::Began, at);
    // A layout pass between the touch and the lift; the button must stay the same object, or the
    // lift would land on a different button from the one that got the touch.
    Application::shared().layoutIfNeeded();
    Application::shared().sendTouch(TouchPhase::Ended, at);
    EXPECT_EQ(bar->rightButton(), shown);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].first, "save:");
    // The action carries the bar button item, not the button drawn for it.
    EXPECT_EQ(g_sent[0].second, save.get()) << "the sender is the bar button item";
    window->setHidden(true);
}

} // namespace
