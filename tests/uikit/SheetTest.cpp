// Action sheets (buttons by index, drawn with the cancel button last, a finger on a button tells
// the delegate and takes the sheet away) and view controllers presenting and dismissing a sheet.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/ActionSheet.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/ViewController.h"
#include "platform/uikit/Window.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uikit;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Filled by the sheet delegate's two methods, cleared in each SetUp.
std::vector<std::string> g_log;

// Keeps the four characters after "actionSheet:", so a click logs "clic 2" and a dismissal "didD
// 2".
void clicked(Object*, Sel cmd, Object*, std::int32_t index)
{
    g_log.push_back(cmd.name().substr(std::string("actionSheet:").size(), 4) + " " + std::to_string(index));
}

struct SheetTest : ::testing::Test {
    void SetUp() override
    {
        g_log.clear();
        runtime::ClassBuilder("TestSheetDelegate", "NSObject")
            .instancesOf<Object>()
            .method("actionSheet:clickedButtonAtIndex:", &clicked)
            .method("actionSheet:didDismissWithButtonIndex:", &clicked)
            .registerClass();
        delegate = runtime::alloc(runtime::lookUpClass("TestSheetDelegate"));
        window = Window::make(quartz::makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override { window->setHidden(true); }
    // A whole tap at one point inside its own pool, so objects autoreleased while the touch is
    // handled go with it.
    void tap(Point p)
    {
        runtime::AutoreleasePool pool;
        Application::shared().sendTouch(TouchPhase::Began, p);
        Application::shared().sendTouch(TouchPhase::Ended, p);
    }
    // The centre of the view's bounds in window coordinates, where a finger would land on it.
    Point centreOf(View* v) { return v->convertPointTo(Point { v->bounds().size.width / 2, v->bounds().size.height / 2 }, nullptr); }

    Ref<Object> delegate;
    Ref<Window> window;
};

// An empty cancel or destructive title means none; titles lists the expected buttons in index
// order, and -1 means no such button.
struct IndexCase {
    const char* name;
    std::string cancel, destructive;
    std::vector<std::string> others, added;
    std::vector<std::string> titles;
    std::int32_t cancelIndex, destructiveIndex;
};

// The destructive button always takes index 0 and the others follow; buttons added later come
// after the cancel, so in AddedAfterTheCancel the cancel is 1 and B is 2, and a button merely
// titled "Cancel" does not become the cancel button, leaving its index -1.
const IndexCase kIndexes[] = {
    { "AllKinds", "Cancel", "Delete", { "A", "B" }, {}, { "Delete", "A", "B", "Cancel" }, 3, 0 },
    { "OnlyCancel", "Cancel", "", {}, {}, { "Cancel" }, 0, -1 },
    { "AddedAfterTheCancel", "Cancel", "", { "A" }, { "B" }, { "A", "Cancel", "B" }, 1, -1 },
    // As the contacts panel builds it: the main button as destructive, the rest added.
    { "DestructiveThenAdded", "", "Call 555", {}, { "Text 555", "Cancel" }, { "Call 555", "Text 555", "Cancel" }, -1, 0 },
};

TEST_F(SheetTest, ButtonsAreNumberedAsMade)
{
    for (const IndexCase& c : kIndexes) {
        SCOPED_TRACE(c.name);
        Ref<ActionSheet> sheet = ActionSheet::make("Title", delegate.get(), c.cancel, c.destructive, c.others);
        for (const std::string& title : c.added)
            sheet->addButton(title);
        EXPECT_EQ(sheet->buttonTitles(), c.titles);
        EXPECT_EQ(sheet->cancelButtonIndex(), c.cancelIndex);
        // Read through the runtime selectors, as a plug-in would.
        EXPECT_EQ(runtime::send<std::int32_t>(sheet.get(), Sel("destructiveButtonIndex")), c.destructiveIndex);
        EXPECT_EQ(runtime::send<std::int32_t>(sheet.get(), Sel("numberOfButtons")), std::int32_t(c.titles.size()));
    }
}

// The contacts panel's sheet: destructive main button, two added, cancel made cancel afterwards.
Ref<ActionSheet> contactSheet(Object* delegate)
{
    // addButton returns the new button's index, so "Cancel" comes back as 3 and is only then made
    // the cancel button.
    Ref<ActionSheet> sheet = ActionSheet::make("Ann", delegate, "", "Call 555", {});
    sheet->addButton("Text 555");
    sheet->addButton("ann@example.com");
    std::int32_t cancel = sheet->addButton("Cancel");
    runtime::send<void>(sheet.get(), Sel("setCancelButtonIndex:"), cancel);
    runtime::send<void>(sheet.get(), Sel("setActionSheetStyle:"), std::int32_t(ActionSheetStyle::BlackTranslucent));
    return sheet;
}

TEST_F(SheetTest, ShownSheetIsReportedWithItsButtonsInOrder)
{
    std::string seenTitle;
    std::vector<std::string> seenButtons;
    // The listener hears the title and the buttons when the sheet is shown, and is cleared right
    // after so later tests are not reported to it.
    setActionSheetListener([&](const std::string& title, const std::vector<std::string>& buttons) {
        seenTitle = title;
        seenButtons = buttons;
    });
    Ref<ActionSheet> sheet = contactSheet(delegate.get());
    sheet->showInView(window.get());
    setActionSheetListener({});
    EXPECT_EQ(seenTitle, "Ann");
    // Reported in index order, which here already puts the cancel last.
    EXPECT_EQ(seenButtons, (std::vector<std::string> { "Call 555", "Text 555", "ann@example.com", "Cancel" }));
    EXPECT_EQ(sheet->superview(), window.get());
    // The sheet covers the whole window, which is why a tap outside the panel still lands on it.
    EXPECT_EQ(sheet->frame(), window->bounds());
}

TEST_F(SheetTest, TheCancelButtonIsDrawnLastAndApart)
{
    Ref<ActionSheet> sheet = ActionSheet::make("", delegate.get(), "Cancel", "Delete", { "A" });
    sheet->showInView(window.get());
    // Moving the clock by the animation's duration brings the panel to its final place.
    RunLoop::main().advanceBy(kSheetDuration);
    // Panel: 14 + 44 + 8 + 44 + 8 + 8 + 44 + 14 = 184 high, at the bottom of the 480-point window.
    EXPECT_EQ(sheet->panel()->frame(), quartz::makeRect(0, 296, 320, 184));
    // The destructive button at 14, "A" at 14 + 44 + 8 = 66, and the cancel after an extra 8-point
    // gap at 66 + 44 + 8 + 8 = 126.
    std::vector<Float> tops;
    for (std::int32_t i = 0; i < 3; ++i)
        tops.push_back(sheet->buttonView(i)->frame().origin.y);
    EXPECT_EQ(tops, (std::vector<Float> { 14, 66, 126 }));
}

TEST_F(SheetTest, AFingerOnAButtonTellsTheDelegateItsIndexAndTakesTheSheetAway)
{
    // Each of the contact sheet's four buttons on a fresh sheet, the cancel button at index 3
    // included.
    for (std::int32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        g_log.clear();
        Ref<ActionSheet> sheet = contactSheet(delegate.get());
        sheet->showInView(window.get());
        RunLoop::main().advanceBy(kSheetDuration);
        // (5, 5) lies on the sheet's dimmed area above the panel: no delegate call, and the sheet
        // stays.
        tap(Point { 5, 5 }); // on the dimmed screen: nothing
        EXPECT_TRUE(g_log.empty());
        // The click is reported at once with the button's index; the dismissal waits for the
        // slide.
        tap(centreOf(sheet->buttonView(index)));
        EXPECT_EQ(g_log, (std::vector<std::string> { "clic " + std::to_string(index) }));
        EXPECT_TRUE(sheet->isVisible()) << "sliding away";
        RunLoop::main().advanceBy(kSheetDuration);
        EXPECT_FALSE(sheet->isVisible());
        // Once the slide has run its duration, the dismissal reports the same index.
        EXPECT_EQ(g_log.back(), "didD " + std::to_string(index));
    }
}

TEST_F(SheetTest, PresentedSheetSlidesUpAndItsCompletionRunsLater)
{
    Ref<ViewController> container = ViewController::make();
    Ref<View> holder = View::make(window->bounds());
    window->addSubview(holder.get());
    container->setView(holder.get());
    Ref<ViewController> sheet = ViewController::make();
    int presented = 0;
    // The completion runs only after the presenting animation has run its duration.
    container->present(sheet.get(), true, [&] { ++presented; });
    EXPECT_EQ(presented, 0) << "never inside the call";
    EXPECT_EQ(container->presentedViewController(), sheet.get());
    EXPECT_EQ(sheet->presentingViewController(), container.get());
    EXPECT_EQ(sheet->view()->superview(), holder.get());
    EXPECT_EQ(sheet->view()->frame(), window->bounds());
    // frame is already the final one while presentedFrame starts at y 480 and slides to 0 over
    // kPresentDuration.
    EXPECT_EQ(sheet->view()->presentedFrame().origin.y, 480) << "starts below the bottom edge";
    RunLoop::main().advanceBy(kPresentDuration);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(sheet->view()->presentedFrame().origin.y, 0);

    Ref<ViewController> second = ViewController::make();
    // A second presentation while one is shown is ignored.
    container->present(second.get(), false);
    EXPECT_EQ(container->presentedViewController(), sheet.get()) << "one sheet at a time";

    // Asked of the sheet itself, as the contacts panel does: its presenter takes it away.
    int dismissed = 0;
    sheet->dismiss(true, [&] { ++dismissed; });
    // A second dismissal while the first is under way adds nothing, so its completion never runs
    // and the count stays 1.
    sheet->dismiss(true, [&] { ++dismissed; }); // already leaving
    RunLoop::main().advanceBy(kPresentDuration);
    EXPECT_EQ(dismissed, 1);
    // Once the animation is done, the view is off screen and both controllers have lost their link
    // to each other.
    EXPECT_EQ(sheet->view()->superview(), nullptr);
    EXPECT_EQ(container->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
}

TEST_F(SheetTest, AControllerMakesAScreenSizedViewWhenAskedForOne)
{
    Ref<ViewController> controller = ViewController::make();
    // No view exists until one is asked for; view() then makes it, and a second call returns the
    // same object.
    EXPECT_FALSE(runtime::send<bool>(controller.get(), Sel("isViewLoaded")));
    View* view = controller->view();
    ASSERT_TRUE(view);
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(view->frame(), quartz::makeRect(0, 0, 320, 480));
}

} // namespace
