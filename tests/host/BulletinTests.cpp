// The stock lock screen's notifications, driven through the device as the bulletin board and a
// person would: bulletins arrive, float, land in the list, scroll, and leave as the board withdraws
// them or an alert is dismissed.
#include "host/lockscreen/AwayView.h"
#include "host/lockscreen/Bulletins.h"
#include "host/statusbar/StatusBar.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "tests/host/TestDevice.h"
#include <gtest/gtest.h>

using namespace hosttest;
using quartz::Float;
using runtime::Object;
using runtime::Sel;

namespace {

using Items = std::vector<runtime::Ref<Object>>;

constexpr const char* kSMS = "com.apple.MobileSMS";
constexpr const char* kMail = "com.apple.mobilemail";

Object* listController(TestDevice& d)
{
    auto* away = static_cast<host::AwayView*>(runtime::send<Object*>(d.awayController(), Sel("awayView")));
    return away ? away->bulletinController.get() : nullptr;
}
uikit::View* listView(TestDevice& d) { return uikit::asView(runtime::send<Object*>(listController(d), Sel("view"))); }
Items listItems(TestDevice& d) { return runtime::send<Items>(listController(d), Sel("listItems")); }
Items bulletinsOf(Object* item) { return runtime::send<Items>(item, Sel("bulletins")); }

uikit::View* viewOfClass(uikit::View* in, const std::string& name)
{
    if (!in || in->className() == name)
        return in;
    for (const auto& sub : in->subviews())
        if (auto* found = viewOfClass(sub.get(), name))
            return found;
    return nullptr;
}

// The list's table; its rows in drawing order.
uikit::View* table(TestDevice& d) { return viewOfClass(listView(d), "SBAwayBulletinTableView"); }
uikit::View* floatingCell(TestDevice& d) { return viewOfClass(listView(d), "SBAwayBulletinFloatingCell"); }

void post(TestDevice& d, const char* app, const std::string& title, const std::string& message = "")
{
    host::Status posted = d->postBulletin(app, title, message);
    ASSERT_TRUE(posted) << posted.error;
}

// A newly arrived bulletin floats alone; the next goes straight into the list and takes the
// floating one with it. The list is laid out between the top bar and the slider bar.
TEST(HostBulletins, FirstFloatsAndTheNextLandsInTheList)
{
    TestDevice d(Phone("6.1", 320, 568));
    ASSERT_TRUE(d.booted) << d.booted.error;
    ASSERT_TRUE(d->state().bulletinList);
    EXPECT_TRUE(d->state().bulletinList->hidden);

    post(d, kSMS, "Anna Haro", "See you at 8");
    ASSERT_NE(d.last("bulletinShown"), nullptr);
    EXPECT_EQ(d.last("bulletinShown")->fields, (nlohmann::json { { "app", kSMS }, { "title", "Anna Haro" }, { "floating", true } }));
    host::DeviceState s = d->state();
    ASSERT_EQ(s.bulletins.size(), 1u);
    EXPECT_TRUE(s.bulletins[0].floating);
    EXPECT_FALSE(s.bulletinList->hidden);
    // Under the top bar, which is under the status bar.
    EXPECT_EQ(s.bulletinList->y, host::kStatusBarHeight + host::kTopBarHeight);
    EXPECT_EQ(s.bulletinList->height, 568 - host::kStatusBarHeight - host::kTopBarHeight - host::kLockBarHeight);
    // The floating cell shows the bulletin; its container is two levels above it.
    uikit::View* cell = floatingCell(d);
    ASSERT_NE(cell, nullptr);
    uikit::View* container = cell->superview()->superview();
    EXPECT_EQ(container->superview(), listView(d));
    EXPECT_FALSE(container->isHidden());
    ASSERT_EQ(cell->subviews().size(), 1u);
    EXPECT_EQ(cell->subviews()[0]->className(), "SBBulletinCellContentView");

    post(d, kMail, "Invoice");
    EXPECT_EQ(d.last("bulletinShown")->fields["floating"], false);
    s = d->state();
    ASSERT_EQ(s.bulletins.size(), 2u);
    EXPECT_EQ(s.bulletins[0].title, "Invoice"); // newest first
    EXPECT_FALSE(s.bulletins[0].floating || s.bulletins[1].floating);
    EXPECT_TRUE(container->isHidden());
    EXPECT_EQ(table(d)->subviews().size(), 2u);

    Items items = listItems(d);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(runtime::classOf(items[0].get())->name(), "SBAwayBulletinListItem");
    Items bulletins = bulletinsOf(items[1].get());
    ASSERT_EQ(bulletins.size(), 1u);
    EXPECT_EQ(runtime::send<std::string>(bulletins[0], Sel("title")), "Anna Haro");
    EXPECT_EQ(runtime::send<std::string>(bulletins[0], Sel("sectionID")), kSMS);
    EXPECT_EQ(runtime::send<std::string>(bulletins[0], Sel("message")), "See you at 8");
}

// The board withdraws bulletins through the controller's observer: each goes with its row, the
// floating cell with its bulletin, and the list hides once empty.
TEST(HostBulletins, WithdrawnBulletinsLeaveAndTheEmptyListHides)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    post(d, kSMS, "First");
    Object* controller = listController(d);
    Object* observer = runtime::ivarObject(controller, "_observer");
    ASSERT_NE(observer, nullptr);
    EXPECT_EQ(runtime::classOf(observer)->name(), "BBObserver");

    // The floating one withdrawn: the cell empties, the list hides.
    Items floating = bulletinsOf(listItems(d)[0].get());
    runtime::send(controller, Sel("observer:removeBulletin:"), observer, floating[0].get());
    EXPECT_EQ(d.last("bulletinRemoved")->fields, (nlohmann::json { { "app", kSMS }, { "title", "First" } }));
    EXPECT_TRUE(floatingCell(d)->subviews().empty());
    EXPECT_TRUE(d->state().bulletins.empty());
    EXPECT_TRUE(d->state().bulletinList->hidden);

    // From a list of three, in any order; a bulletin withdrawn twice, or nothing, changes nothing.
    post(d, kSMS, "One");
    post(d, kMail, "Two");
    post(d, kSMS, "Three");
    Items items = listItems(d);
    Object* middle = bulletinsOf(items[1].get())[0].get();
    runtime::Ref<Object> keep(middle);
    runtime::send(controller, Sel("observer:removeBulletin:"), observer, middle);
    runtime::send(controller, Sel("observer:removeBulletin:"), observer, middle);
    runtime::send(controller, Sel("observer:removeBulletin:"), observer, static_cast<Object*>(nullptr));
    EXPECT_EQ(d.count("bulletinRemoved"), 2);
    host::DeviceState s = d->state();
    ASSERT_EQ(s.bulletins.size(), 2u);
    EXPECT_EQ(s.bulletins[0].title, "Three");
    EXPECT_EQ(s.bulletins[1].title, "One");
    EXPECT_FALSE(s.bulletinList->hidden);
    // The rows close up: one under the other from the top.
    ASSERT_EQ(table(d)->subviews().size(), 2u);
    for (const auto& row : table(d)->subviews())
        EXPECT_TRUE(row->frame().origin.y == 0 || row->frame().origin.y == host::kBulletinRowHeight);

    for (const auto& item : listItems(d))
        for (const auto& b : bulletinsOf(item.get()))
            runtime::send(controller, Sel("observer:removeBulletin:"), observer, b.get());
    EXPECT_TRUE(d->state().bulletinList->hidden);
    EXPECT_TRUE(table(d)->subviews().empty());
}

// A system alert is an item of its own class; dismissing its alert takes it away.
TEST(HostBulletins, DismissedAlertLeavesTheList)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    ASSERT_TRUE(d->showSystemAlert("Low Battery"));
    post(d, kMail, "Invoice");
    EXPECT_EQ(d.last("alertShown")->fields, (nlohmann::json { { "text", "Low Battery" }, { "floating", true } }));
    Items items = listItems(d);
    ASSERT_EQ(items.size(), 2u);
    Object* alertItem = items[1].get();
    EXPECT_EQ(runtime::classOf(alertItem)->name(), "SBAwaySystemAlertItem");
    EXPECT_TRUE(bulletinsOf(alertItem).empty());
    Object* alert = runtime::send<Object*>(alertItem, Sel("currentAlert"));
    ASSERT_NE(alert, nullptr);
    runtime::send(alert, Sel("dismiss"));
    runtime::send(alert, Sel("dismiss")); // once gone, gone
    EXPECT_EQ(d.count("alertDismissed"), 1);
    EXPECT_EQ(d.last("alertDismissed")->fields, (nlohmann::json { { "text", "Low Battery" } }));
    host::DeviceState s = d->state();
    ASSERT_EQ(s.bulletins.size(), 1u);
    EXPECT_EQ(s.bulletins[0].title, "Invoice");
}

// "setTableItemToFloat:" reaches "setTableItemToFloat:force:" through the runtime, so a replacement
// that passes nil (as forcing into the list does) keeps every bulletin in the list; the list view's
// frame, hidden flag and alpha, and the cells' "_initForLayoutStyle:", are sent through the runtime.
std::vector<std::string> g_sent;
runtime::Imp g_stockFloat = nullptr;
void intoTheListOnly(Object* self, Sel cmd, Object*, bool force)
{
    g_sent.push_back("float");
    reinterpret_cast<runtime::ImpOf<void, Object*, bool>>(g_stockFloat)(self, cmd, nullptr, force);
}
void listSetHidden(Object* self, Sel cmd, bool hidden)
{
    g_sent.push_back(hidden ? "hide" : "show");
    runtime::sendSuper(runtime::lookUpClass("SBAwayBulletinListView"), self, cmd, hidden);
}
void listSetFrame(Object* self, Sel cmd, quartz::Rect frame)
{
    g_sent.push_back("frame");
    frame.size.height -= 100; // a replacement that fits the list: the rows follow its frame
    runtime::sendSuper(runtime::lookUpClass("SBAwayBulletinListView"), self, cmd, frame);
}
void listSetAlpha(Object* self, Sel cmd, Float alpha)
{
    g_sent.push_back("alpha");
    runtime::sendSuper(runtime::lookUpClass("SBAwayBulletinListView"), self, cmd, alpha);
}

TEST(HostBulletins, ReplacementsOfTheListMethodsRun)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    runtime::Class* controller = runtime::lookUpClass("SBAwayBulletinListController");
    runtime::Class* list = runtime::lookUpClass("SBAwayBulletinListView");
    ASSERT_TRUE(controller && list);
    runtime::Method* force = controller->ownMethod(Sel("setTableItemToFloat:force:"));
    ASSERT_NE(force, nullptr);
    g_stockFloat = runtime::setImplementation(force, runtime::TypedImp(&intoTheListOnly));
    ASSERT_NE(g_stockFloat, nullptr);
    ASSERT_TRUE(runtime::addMethod(list, Sel("setHidden:"), runtime::TypedImp(&listSetHidden)));
    ASSERT_TRUE(runtime::addMethod(list, Sel("setFrame:"), runtime::TypedImp(&listSetFrame)));
    ASSERT_TRUE(runtime::addMethod(list, Sel("setAlpha:"), runtime::TypedImp(&listSetAlpha)));

    post(d, kSMS, "Anna");
    EXPECT_EQ(g_sent, (std::vector<std::string> { "frame", "show", "alpha", "float" }));
    EXPECT_EQ(d.last("bulletinShown")->fields["floating"], false);
    EXPECT_FALSE(d->state().bulletins[0].floating);
    EXPECT_EQ(table(d)->subviews().size(), 1u);
    EXPECT_EQ(table(d)->frame().size.height, listView(d)->frame().size.height);
    EXPECT_EQ(listView(d)->frame().size.height, 568 - host::kStatusBarHeight - host::kTopBarHeight - host::kLockBarHeight - 100);
    runtime::send(listController(d), Sel("observer:removeBulletin:"), runtime::ivarObject(listController(d), "_observer"),
        bulletinsOf(listItems(d)[0].get())[0].get());
    EXPECT_EQ(g_sent.back(), "hide");
}

// Twenty bulletins are taller than the list: a finger drags the rows up and down within their
// ends; with scrolling turned off the rows stay. A row takes its touches itself (the lock view
// behind never sees them); with its interaction off, as a swipe needs, the table and then the lock
// view get them.
int g_lockViewTouches = 0;
runtime::Imp g_lockViewBegan = nullptr;
void countLockViewTouch(Object* self, Sel cmd, Object* touches, Object* event)
{
    ++g_lockViewTouches;
    reinterpret_cast<runtime::ImpOf<void, Object*, Object*>>(g_lockViewBegan)(self, cmd, touches, event);
}

TEST(HostBulletins, TwentyBulletinsScrollVertically)
{
    TestDevice d(Phone("5.1.1", 320, 480));
    ASSERT_TRUE(d.booted);
    runtime::Method* began = runtime::lookUpClass("SBAwayView")->ownMethod(Sel("touchesBegan:withEvent:"));
    g_lockViewBegan = runtime::setImplementation(began, runtime::TypedImp(&countLockViewTouch));
    for (int i = 0; i < 20; ++i)
        post(d, i % 2 ? kSMS : kMail, "Bulletin " + std::to_string(i), "Message " + std::to_string(i));
    auto* rows = table(d);
    ASSERT_NE(rows, nullptr);
    const Float height = rows->bounds().size.height, most = 20 * host::kBulletinRowHeight - height;
    ASSERT_GT(most, 0);
    const float x = 160, top = float(d->state().bulletinList->y);
    auto offset = [&] { return runtime::send<quartz::Point>(rows, Sel("contentOffset")).y; };
    auto drag = [&](float fromY, float toY) {
        d->touchDown(x, top + fromY);
        for (int i = 1; i <= 5; ++i)
            d->touchMove(x, top + fromY + (toY - fromY) * float(i) / 5);
        d->touchUp(x, top + toY);
    };
    struct Case {
        const char* what;
        float from, to; // the finger, from the list's top
        int times;
        Float offsetAfter;
    } cases[] = {
        { "up by 100: the rows follow", 200, 100, 1, 100 },
        { "down by 40", 100, 140, 1, 60 },
        { "far up: held at the bottom", 250, 10, 6, most },
        { "far down: held at the top", 10, 250, 6, 0 },
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.times; ++i)
            drag(c.from, c.to);
        EXPECT_FLOAT_EQ(offset(), c.offsetAfter) << c.what;
    }
    EXPECT_EQ(g_lockViewTouches, 0); // the rows took every touch

    runtime::send(rows, Sel("setScrollingEnabled:"), false);
    EXPECT_FALSE(runtime::send<bool>(rows, Sel("isScrollingEnabled")));
    drag(200, 50);
    EXPECT_FLOAT_EQ(offset(), 0);
    runtime::send(rows, Sel("setScrollingEnabled:"), true);

    for (const auto& row : rows->subviews())
        row->setUserInteractionEnabled(false);
    drag(200, 50);
    EXPECT_FLOAT_EQ(offset(), 150);
    EXPECT_EQ(g_lockViewTouches, 1);
}

// Clearing everything as a swipe does: a copy of the items walked in order, each application item's
// bulletins withdrawn through the observer, each system alert dismissed. The walk is not disturbed
// by the removals it makes, and leaves an empty, hidden list.
TEST(HostBulletins, ClearingEveryItemEmptiesTheList)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    post(d, kSMS, "One");
    ASSERT_TRUE(d->showSystemAlert("Low Battery"));
    post(d, kMail, "Two");
    post(d, kSMS, "Three");
    Object* controller = listController(d);
    Object* observer = runtime::ivarObject(controller, "_observer");
    runtime::Class* alertItem = runtime::lookUpClass("SBAwaySystemAlertItem");
    for (const auto& item : listItems(d)) {
        if (runtime::isKindOfClass(item.get(), alertItem))
            runtime::send(runtime::send<Object*>(item.get(), Sel("currentAlert")), Sel("dismiss"));
        else
            for (const auto& b : bulletinsOf(item.get()))
                runtime::send(controller, Sel("observer:removeBulletin:"), observer, b.get());
    }
    EXPECT_EQ(d.count("bulletinRemoved"), 3);
    EXPECT_EQ(d.count("alertDismissed"), 1);
    EXPECT_TRUE(listItems(d).empty());
    EXPECT_TRUE(d->state().bulletinList->hidden);
    // The list comes back for the next one, which floats again.
    post(d, kMail, "Four");
    EXPECT_FALSE(d->state().bulletinList->hidden);
    EXPECT_TRUE(d->state().bulletins.at(0).floating);
}

// With its row's interaction off (as swiping needs), a touch on the floating bulletin goes to the
// floating cell and on up to the lock view; a touch on the table below the rows too.
TEST(HostBulletins, FloatingCellAndTablePassTouchesToTheLockView)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    runtime::Method* began = runtime::lookUpClass("SBAwayView")->ownMethod(Sel("touchesBegan:withEvent:"));
    g_lockViewBegan = runtime::setImplementation(began, runtime::TypedImp(&countLockViewTouch));
    post(d, kSMS, "Anna");
    const float top = float(d->state().bulletinList->y);
    d->touchDown(160, top + 30);
    d->touchUp(160, top + 30);
    EXPECT_EQ(g_lockViewTouches, 0) << "the row keeps it";
    floatingCell(d)->subviews().at(0)->setUserInteractionEnabled(false);
    d->touchDown(160, top + 30);
    d->touchUp(160, top + 30);
    EXPECT_EQ(g_lockViewTouches, 1);
    d->touchDown(160, top + 200); // below the floating cell: the table, empty
    d->touchUp(160, top + 200);
    EXPECT_EQ(g_lockViewTouches, 2);
}

// What a bulletin says comes from outside: unknown applications, missing titles and a lock screen
// that is not up are refused; any message shows inside its row, at most two lines.
TEST(HostBulletins, BadInputIsRefusedAndAnyMessageFitsItsRow)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    struct Refused {
        const char* app;
        std::string title;
    } refused[] = { { "com.example.not-installed", "Hi" }, { "", "Hi" }, { kSMS, "" }, { kSMS, "   " } };
    for (const Refused& r : refused) {
        host::Status s = d->postBulletin(r.app, r.title, "text");
        EXPECT_FALSE(s) << r.app << " / " << r.title;
        EXPECT_FALSE(s.error.empty());
    }
    EXPECT_FALSE(d->showSystemAlert(""));
    EXPECT_TRUE(d->state().bulletins.empty());
    EXPECT_EQ(d.count("bulletinShown"), 0);

    struct Message {
        const char* what;
        std::string text;
        std::string stored; // as the bulletin keeps it
    } messages[] = {
        { "empty", "", "" },
        { "100,000 characters", std::string(100000, 'w'), std::string(100000, 'w') },
        { "words", std::string(3000, ' ') + "word word word", std::string(3000, ' ') + "word word word" },
        { "invalid UTF-8", "ok \xff\xfe \xc3", "ok \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD" },
    };
    for (const Message& m : messages) {
        post(d, kSMS, "\xe2\x82 Title", m.text);
        const host::ShownBulletin shown = d->state().bulletins.front();
        EXPECT_EQ(shown.message, m.stored) << m.what;
        EXPECT_EQ(shown.title, "\xEF\xBF\xBD Title") << m.what;
    }
    // Every row's parts lie inside it, a message in at most two lines, cut ones ending in "…".
    for (const auto& row : table(d)->subviews()) {
        const quartz::Rect bounds = row->bounds();
        int messageLines = 0;
        for (const auto& part : row->subviews()) {
            const quartz::Rect f = part->frame();
            EXPECT_TRUE(f.origin.x >= 0 && f.origin.y >= 0 && f.origin.x + f.size.width <= bounds.size.width
                && f.origin.y + f.size.height <= bounds.size.height);
            messageLines += part->tag() == host::kBulletinMessageTag;
            auto* label = dynamic_cast<uikit::Label*>(part.get());
            if (label && label->text().size() > 200)
                ADD_FAILURE() << "a line of " << label->text().size() << " bytes";
        }
        EXPECT_LE(messageLines, 2);
    }

    d.slideTo(320);
    d->wait(1);
    ASSERT_FALSE(d->state().locked);
    host::Status unlocked = d->postBulletin(kSMS, "Late", "");
    EXPECT_FALSE(unlocked);
    EXPECT_EQ(unlocked.error, "the lock screen is not up");
    EXPECT_FALSE(d->showSystemAlert("Low Battery"));
    EXPECT_TRUE(d->state().bulletins.empty());
}

// A long message is cut at the second line with an ellipsis; the icon is the application's.
TEST(HostBulletins, RowShowsIconTitleAndFittedMessage)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    std::string words;
    for (int i = 0; i < 200; ++i)
        words += "word ";
    post(d, kMail, "Invoice", words);
    uikit::View* content = floatingCell(d)->subviews().at(0).get();
    std::vector<std::string> lines;
    std::string title, icon;
    for (const auto& part : content->subviews()) {
        if (auto* label = dynamic_cast<uikit::Label*>(part.get()); label && part->tag() == host::kBulletinMessageTag)
            lines.push_back(label->text());
        if (auto* label = dynamic_cast<uikit::Label*>(part.get()); label && part->tag() == host::kBulletinTitleTag) {
            title = label->text();
            EXPECT_NE(label->font()->name.find("Bold"), std::string::npos);
        }
        if (auto* image = dynamic_cast<uikit::ImageView*>(part.get()))
            icon = image->image() ? image->image()->name() : "";
    }
    EXPECT_EQ(title, "Invoice");
    EXPECT_EQ(icon, "AppIcon-com.apple.mobilemail");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("word word"));
    EXPECT_TRUE(lines[1].ends_with("\xE2\x80\xA6"));
}

} // namespace
