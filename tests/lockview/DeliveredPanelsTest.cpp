// The delivered plug-ins as `ombrel init` installs them, in the panels of a booted phone: the frame
// they give themselves, their list back at the top when their panel closes, the row under the
// finger drawn in the highlight colour, every panel parked again after a relock, and the shared
// instance made once under concurrent first calls.
#include "platform/foundation/Bundle.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/Window.h"
#include "tests/lockview/DeviceFixture.h"
#include "tests/support/CommandRunner.h"
#include <algorithm>
#include <atomic>
#include <barrier>
#include <functional>
#include <thread>

using namespace lockviewtest;
using quartz::makeRect;
using runtime::Object;
using runtime::Sel;

namespace {

constexpr const char* kContacts = "vellumdrift274615-com.qx.contacts-imsosupercool";
constexpr const char* kPlaylists = "vellumdrift274615-com.qx.playlists-imsosupercool";

struct DeliveredPanels : DeviceFixture {
    void choose(const char* right, const char* left)
    {
        makeRoot();
        setSetting("kRightView", right);
        setSetting("kLeftView", left);
    }
    uikit::View* panel(const char* property) const
    {
        return static_cast<uikit::View*>(runtime::send<Object*>(lockView(), Sel(property)));
    }
    static uikit::TableView* list(uikit::View* panel)
    {
        runtime::Ref<uikit::View>* table = runtime::ivarAddress<runtime::Ref<uikit::View>>(panel, "tableView");
        return table ? static_cast<uikit::TableView*>(table->get()) : nullptr;
    }
    static uikit::View* selectedCell(uikit::View* panel)
    {
        auto* cell = runtime::ivarAddress<runtime::WeakRef<uikit::View>>(panel, "selectedCell");
        return cell ? cell->get() : nullptr;
    }
    // The right panel pulled in from the edge and let go, left to finish its slide.
    void pullRightPanelIn()
    {
        device->touchDown(317, 240);
        device->touchMove(150, 240);
        device->touchUp(150, 240);
        device->wait(0.3);
    }
    // A finger drags upward on the open right panel's list: the content moves up by about `dy`.
    void scrollRightList(float dy)
    {
        device->touchDown(210, 400);
        for (float y = 400; y > 400 - dy - 10; y -= 20)
            device->touchMove(210, y);
        device->touchUp(210, 400 - dy - 10);
        device->wait(0.5);
    }
    std::vector<uikit::View*> onScreen(const char* className) const
    {
        std::vector<uikit::View*> found;
        std::function<void(uikit::View*)> walk = [&](uikit::View* v) {
            if (v->className() == className)
                found.push_back(v);
            for (auto& sub : v->subviews())
                walk(sub.get());
        };
        for (uikit::Window* w : device->windows())
            walk(w);
        return found;
    }
};

bool isGrey(const uikit::Color* c, float white, float alpha)
{
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    return c && near(c->red, white) && near(c->green, white) && near(c->blue, white) && near(c->alpha, alpha);
}

TEST_F(DeliveredPanels, APanelIsAsTallAsTheScreenBelowTheStatusBarUnlessTheBarIsHidden)
{
    struct Case {
        const char* profile;
        const char* hideStatusBar;
        float y, h; // of both panels and the height of their lists
    } cases[] = {
        { "iphone4s-5.1.1", "no", 20, 460 },
        { "iphone4s-5.1.1", "yes", 0, 480 },
        { "iphone5-6.1", "no", 20, 548 },
        { "iphone5-6.1", "yes", 0, 568 },
    };
    for (const Case& c : cases) {
        freshRoot(c.profile);
        choose(kContacts, kPlaylists);
        setSetting("kHideStatusBar", c.hideStatusBar);
        ASSERT_EXIT(
            {
                boot();
                uikit::View* right = panel("rightSideView");
                uikit::View* left = panel("leftSideView");
                bool ok = right && left && right->frame() == makeRect(320, c.y, 220, c.h)
                    && left->frame() == makeRect(-220, c.y, 220, c.h) && list(right)
                    && list(right)->frame() == makeRect(0, 0, 220, c.h) && list(left)
                    && list(left)->frame() == makeRect(0, 0, 220, c.h);
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.profile << ", kHideStatusBar " << c.hideStatusBar;
    }
}

TEST_F(DeliveredPanels, APaddedFrameIsInsetOnEverySide)
{
    choose(kContacts, "__NONE__");
    boot();
    uikit::View* right = panel("rightSideView");
    ASSERT_NE(right, nullptr);
    static const Sel withPadding("mainFrame:WithPadding:");
    EXPECT_EQ(runtime::send<quartz::Rect>(right, withPadding, makeRect(0, 20, 220, 440), quartz::Float(10)), makeRect(10, 30, 200, 420));
    EXPECT_EQ(runtime::send<quartz::Rect>(right, withPadding, makeRect(0, 20, 220, 440), quartz::Float(0)), makeRect(0, 20, 220, 440));
}

// Both sides hold the contacts plug-in: two instances of one class, each of which must tell its own
// panel's notifications from the other's.
TEST_F(DeliveredPanels, AClosingPanelScrollsItsOwnListBackToTheTop)
{
    choose(kContacts, kContacts);
    boot();
    uikit::View* right = panel("rightSideView");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(panel("leftSideView"), nullptr);
    uikit::TableView* rows = list(right);
    ASSERT_NE(rows, nullptr);
    pullRightPanelIn();
    ASSERT_TRUE(runtime::send<bool>(lockView(), Sel("rightViewOpen")));
    scrollRightList(300);
    float scrolled = rows->contentOffset().y;
    EXPECT_GT(scrolled, 200) << "the finger moved the list";

    // The other panel closing names the other panel: this list stays where it is.
    std::size_t from = eventCount();
    runtime::send(lockView(), Sel("hideLeftView"));
    device->wait(0.3);
    std::vector<std::string> events = eventsSince(from);
    ASSERT_NE(std::find(events.begin(), events.end(), "notificationPosted sideViewDidClose"), events.end());
    EXPECT_FLOAT_EQ(rows->contentOffset().y, scrolled);
    EXPECT_TRUE(runtime::send<bool>(lockView(), Sel("rightViewOpen")));

    // A tap beside the panel closes it; once it has slid out its list is back at the top.
    device->touchDown(40, 300);
    device->touchUp(40, 300);
    device->wait(0.3);
    EXPECT_FALSE(runtime::send<bool>(lockView(), Sel("rightViewShowing")));
    EXPECT_EQ(rows->contentOffset(), (quartz::Point { 0, 0 }));
}

TEST_F(DeliveredPanels, TheContactsListMakesCellsOnlyForTheRowsOnScreen)
{
    // A book of thousands: a list that made a cell per row would make them all; scrolled by a
    // finger far down, the list keeps using the few cells the screen holds.
    makeRoot();
    ASSERT_EQ(ombrel::testing::ombrel({ "init", "--root", root, "--profile", "iphone4s-5.1.1", "--contacts", "3000" }).status, 0);
    choose(kContacts, "__NONE__");
    boot();
    uikit::TableView* rows = list(panel("rightSideView"));
    ASSERT_NE(rows, nullptr);
    pullRightPanelIn();
    ASSERT_TRUE(runtime::send<bool>(lockView(), Sel("rightViewOpen")));
    // Held, so a cell let go and made anew cannot come back at the same address.
    std::vector<runtime::Ref<uikit::TableViewCell>> seen;
    std::size_t mostOnScreen = 0;
    auto look = [&] {
        std::vector<uikit::TableViewCell*> cells = rows->visibleCells();
        mostOnScreen = std::max(mostOnScreen, cells.size());
        for (uikit::TableViewCell* cell : cells)
            if (std::none_of(seen.begin(), seen.end(), [&](const auto& r) { return r.get() == cell; }))
                seen.emplace_back(cell);
    };
    look();
    EXPECT_GE(mostOnScreen, 5u) << "the rows of the first screen";
    for (int i = 0; i < 12; ++i) {
        scrollRightList(400);
        look();
    }
    EXPECT_GT(rows->contentOffset().y, 3000) << "the finger went far down the book";
    EXPECT_LE(seen.size(), mostOnScreen + 2) << "cells made for rows the screen never held at once";
}

TEST_F(DeliveredPanels, TheRowUnderTheFingerIsHighlightedUntilTheListScrolls)
{
    choose(kContacts, "__NONE__");
    boot();
    uikit::View* right = panel("rightSideView");
    ASSERT_NE(right, nullptr);
    uikit::TableView* rows = list(right);
    ASSERT_NE(rows, nullptr);
    pullRightPanelIn();
    std::size_t from = eventCount();

    // The panel spans x 100 to 320 from y 20; under the "Favorites" header (35) the second row
    // (60 high) lies from list y 95 to 155, so screen y 150 (list y 130) is on it.
    device->touchDown(210, 150);
    ASSERT_EQ(rows->highlightedRow(), (uikit::TableView::RowAddress { 0, 1 }));
    uikit::TableViewCell* cell = rows->cellForRow(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(selectedCell(right), cell);
    EXPECT_TRUE(isGrey(cell->contentView()->backgroundColor(), 0.2f, 0.2f)) << "the highlight colour";
    for (uikit::TableViewCell* other : rows->visibleCells())
        if (other != cell) {
            EXPECT_TRUE(isGrey(other->contentView()->backgroundColor(), 0, 0.2f)) << "only the touched row";
        }

    // Dragging the list takes the finger off the row: it goes back to the normal colour, and the
    // lift selects nothing.
    for (float y = 160; y <= 260; y += 20)
        device->touchMove(210, y);
    EXPECT_FALSE(rows->highlightedRow());
    EXPECT_EQ(selectedCell(right), nullptr);
    EXPECT_TRUE(isGrey(cell->contentView()->backgroundColor(), 0, 0.2f)) << "the normal cell colour";
    device->touchUp(210, 260);
    device->wait(0.5);
    for (const std::string& e : eventsSince(from))
        EXPECT_NE(e, "actionSheetShown");
}

// However a panel was left (open, held half-way when the touch was cancelled), the next lock makes
// new ones parked outside their edges, and nothing of the old ones stays on screen.
TEST_F(DeliveredPanels, EveryPanelIsParkedAgainAfterARelock)
{
    choose(kContacts, kPlaylists);
    boot();
    device->touchDown(3, 240);
    device->touchMove(120, 240);
    device->touchCancel(120, 240);
    ASSERT_TRUE(runtime::send<bool>(lockView(), Sel("leftViewShowing")));

    // The grab outlives the cancel: a tap beside the panel lets it go, which opens it fully, and a
    // second tap closes it. The thumb then unlocks.
    for (int tap = 0; tap < 2; ++tap) {
        device->touchDown(250, 300);
        device->touchUp(250, 300);
        device->wait(0.3);
    }
    ASSERT_FALSE(runtime::send<bool>(lockView(), Sel("leftViewShowing")));
    device->touchDown(160, 402.5);
    device->touchMove(275, 402.5);
    device->touchUp(275, 402.5);
    device->wait(1);
    ASSERT_FALSE(device->state().locked);

    device->lock();
    device->wait(0.5);
    ASSERT_TRUE(device->state().locked);
    uikit::View* right = panel("rightSideView");
    uikit::View* left = panel("leftSideView");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(right->frame(), makeRect(320, 20, 220, 460));
    EXPECT_EQ(left->frame(), makeRect(-220, 20, 220, 460));
    EXPECT_EQ(onScreen("ContactsView"), (std::vector<uikit::View*> { right }));
    EXPECT_EQ(onScreen("PlaylistsView"), (std::vector<uikit::View*> { left }));
    EXPECT_TRUE(onScreen("UIActionSheet").empty());
    for (const char* flag : { "grabLeft", "grabRight" })
        EXPECT_FALSE(*runtime::ivarAddress<bool>(lockView(), flag)) << flag;
}

// The skeleton's "init", counted where a tweak would hook it.
std::atomic<int> g_inits { 0 };
runtime::Imp g_init = nullptr;
Object* countedInit(Object* self, Sel cmd)
{
    ++g_inits;
    return reinterpret_cast<runtime::ImpOf<Object*>>(g_init)(self, cmd);
}

// Eight threads ask at once, released together; whether all got the one instance, made by one
// "init", and whether it outlives an unload of its bundle (the lock view's scan unloads every
// bundle it does not keep, at every lock).
bool sharedInstanceMadeOnce(const std::string& root)
{
    auto bundle = foundation::Bundle::atHostPath(root + "/Library/Ombrel/SideViews/contacts.bundle");
    runtime::Class* cls = bundle ? bundle->principalClass() : nullptr;
    if (!cls)
        return false;
    static const Sel init("init"), sharedInstance("sharedInstance"), identifier("identifier");
    g_init = runtime::setImplementation(runtime::getInstanceMethod(cls, init), runtime::TypedImp(&countedInit));
    // The lookup is made here, once: the method caches belong to the main thread.
    runtime::Method* shared = runtime::getClassMethod(cls, sharedInstance);
    constexpr int kThreads = 8;
    std::barrier start(kThreads);
    std::vector<Object*> answers(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] = runtime::callMethod<Object*>(shared, cls, sharedInstance);
        });
    for (std::thread& t : threads)
        t.join();
    bool same = answers[0] && std::all_of(answers.begin(), answers.end(), [&](Object* a) { return a == answers[0]; });
    bool once = g_inits == 1;
    bundle->unload();
    bool stays = runtime::lookUpClass("ContactsView") == cls && runtime::send<std::string>(answers[0], identifier) == kContacts
        && runtime::send<Object*>(cls, sharedInstance) == answers[0] && g_inits == 1;
    return same && once && stays;
}

TEST_F(DeliveredPanels, TheSharedInstanceIsMadeOnceUnderConcurrentFirstCalls)
{
    makeRoot();
    ASSERT_EXIT(
        {
            boot();
            std::exit(sharedInstanceMadeOnce(root) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
