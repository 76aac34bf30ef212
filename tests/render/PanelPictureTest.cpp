// Lists, action sheets and compose sheets drawn as presented: each probe is a pixel inside a
// view's own frame (2 pixels per point), of the colour that view paints there, and the text of
// rows, titles and buttons leaves ink inside its label.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/MessageUI.h"
#include "platform/services/social/Social.h"
#include "platform/uikit/ActionSheet.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/Window.h"
#include "sim/render/Renderer.h"
#include "tests/render/ArtworkFolder.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace rendertest;
using quartz::makeRect;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using namespace uikit;

namespace {

// A point on the 320 x 480 screen and the colour expected there (0xAARRGGBB).
struct Probe {
    // Named in the failure message that expectProbes prints, beside the point and the seen and
    // expected colours.
    const char* what;
    // Points, not pixels: expectProbes doubles each and truncates it, so 114.5 reads pixel row
    // 229, the lower half of a one-point separator at 114-115.
    float x, y;
    std::uint32_t colour;
};

// Each of the four 8-bit channels, alpha included, may differ by at most 2: 0xff9b9797 passes
// against 0xff999999, but 0xff9c9999 fails.
bool near(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2)
            return false;
    return true;
}

// Pixels inside a rectangle of points that differ from the colour around them: a label's ink.
int ink(const ombrel::sim::Picture& picture, quartz::Rect r, std::uint32_t ground)
{
    // The scan runs from int(origin * 2) up to, but not including, int(end * 2). For (10, 55, 200,
    // 59) that is pixels x 20-419 and y 110-227. Antialiased edges count as ink too.
    int n = 0;
    for (int y = int(r.origin.y * 2); y < int((r.origin.y + r.size.height) * 2); ++y)
        for (int x = int(r.origin.x * 2); x < int((r.origin.x + r.size.width) * 2); ++x)
            n += !near(picture.at(x, y), ground);
    return n;
}

// The header's colour, Color::make(1, 1, 0, 1), as an opaque pixel.
constexpr std::uint32_t kYellow = 0xffffff00;

// Rows "Person-N" on blue content views, a yellow 35-point header, red separators.
std::int32_t rows(Object*, Sel, Object*, std::int32_t) { return 20; }
// Each row is 60 points high, separator included. With the list at y 20 under a 35-point header,
// row 0 spans 55-115 on screen and row 1 spans 115-175.
Float rowHeight(Object*, Sel, Object*, Object*) { return 60; }
Float headerHeight(Object*, Sel, Object*, std::int32_t) { return 35; }
// Each call makes a new yellow bar as wide as the list. leak() hands the reference to the
// autorelease pool that each test opens.
Object* header(Object*, Sel, Object*, std::int32_t)
{
    Ref<View> bar = View::make(makeRect(0, 0, 220, 35));
    bar->setBackgroundColor(Color::make(1, 1, 0, 1).get());
    return runtime::autorelease(bar.leak());
}
Object* cell(Object*, Sel, Object* table, Object* path)
{
    // A null result means there is no cell to reuse, so a new one is made and styled once.
    auto* made = static_cast<TableViewCell*>(runtime::send<Object*>(table, Sel("dequeueReusableCellWithIdentifier:"), std::string("theCell")));
    if (!made) {
        made = static_cast<TableViewCell*>(runtime::autorelease(TableViewCell::make(TableViewCellStyle::Default, "theCell").leak()));
        // The cell's own selection look is turned off, so a touched row changes colour only
        // through `highlighted`.
        made->setSelectionStyle(TableViewCellSelectionStyle::None);
        made->contentView()->setBackgroundColor(Color::make(0, 0, 1, 1).get());
        made->textLabel()->setTextColor(Color::whiteColor());
    }
    // The text is set on both paths, so a reused cell shows its new row: row 0 reads "Person-0".
    made->textLabel()->setText("Person-" + std::to_string(static_cast<IndexPath*>(path)->row));
    return made;
}
// The panel's own highlight: the content view of the highlighted row turns green.
void highlighted(Object*, Sel cmd, Object* table, Object* path)
{
    auto* at = static_cast<IndexPath*>(path);
    TableViewCell* c = static_cast<TableView*>(table)->cellForRow(at->section, at->row);
    // One function serves both highlight selectors. It tells them apart by the selector's name:
    // highlight turns the row green, and anything else restores blue.
    bool on = cmd.name() == "tableView:didHighlightRowAtIndexPath:";
    c->contentView()->setBackgroundColor(on ? Color::make(0, 1, 0, 1).get() : Color::make(0, 0, 1, 1).get());
}

struct PanelPicture : ::testing::Test {
    void SetUp() override
    {
        // Every test gets a fresh renderer on the artwork folder and a fresh 320 x 480 key window.
        renderer = std::make_unique<ombrel::sim::Renderer>(artwork.path());
        window = Window::make(makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override { window->setHidden(true); }
    ombrel::sim::Picture render()
    {
        // Layout runs first so the frames of rows, headers and sheets are current. Only this
        // window is drawn.
        Application::shared().layoutIfNeeded();
        return renderer->render({ window.get() }, { 320, 480 });
    }
    void expectProbes(const ombrel::sim::Picture& picture, const std::vector<Probe>& probes)
    {
        for (const Probe& p : probes) {
            std::uint32_t seen = picture.at(int(p.x * 2), int(p.y * 2));
            // snprintf cuts an overlong message to the 96 bytes rather than overrunning the
            // buffer.
            char text[96];
            std::snprintf(text, sizeof text, "%s at (%g, %g): %08x, expected %08x", p.what, p.x, p.y, seen, p.colour);
            EXPECT_TRUE(near(seen, p.colour)) << text;
        }
    }
    Ref<TableView> makeList()
    {
        // One object of this class acts as both data source and delegate.
        runtime::ClassBuilder("PictureListSource", "NSObject")
            .instancesOf<Object>()
            .method("tableView:numberOfRowsInSection:", &rows)
            .method("tableView:heightForRowAtIndexPath:", &rowHeight)
            .method("tableView:heightForHeaderInSection:", &headerHeight)
            .method("tableView:viewForHeaderInSection:", &header)
            .method("tableView:cellForRowAtIndexPath:", &cell)
            .method("tableView:didHighlightRowAtIndexPath:", &highlighted)
            .method("tableView:didUnhighlightRowAtIndexPath:", &highlighted)
            .registerClass();
        // The fixture holds the source so it lives as long as the test does.
        source = runtime::alloc(runtime::lookUpClass("PictureListSource"));
        // The list covers screen x 0-220 and y 20-460, so a probe at x 230 lies beside it and the
        // strip at y 0-20 lies above it.
        Ref<TableView> list = TableView::make(makeRect(0, 20, 220, 440));
        list->setBackgroundColor(Color::clearColor());
        runtime::send<void>(list.get(), Sel("setDelaysContentTouches:"), false); // highlights at the finger's down
        // Red separators give the one-point probe at 114.5 a colour of their own.
        list->setSeparatorColor(Color::make(1, 0, 0, 1).get());
        list->setDataSource(source.get());
        list->setDelegate(source.get());
        window->addSubview(list.get());
        return list;
    }

    ArtworkFolder artwork;
    std::unique_ptr<ombrel::sim::Renderer> renderer;
    Ref<Window> window;
    Ref<Object> source;
};

TEST_F(PanelPicture, ListRowsHeaderAndHighlight)
{
    runtime::AutoreleasePool pool;
    Ref<TableView> list = makeList();
    // The finger goes down inside row 1 and stays down through the render, so the probe at y 120
    // sees the green that `highlighted` sets.
    Application::shared().sendTouch(TouchPhase::Began, { 100, 130 }); // row 1: 115 to 175 on screen
    ombrel::sim::Picture picture = render();
    // Header 20-55; row 0: content 55-114, separator 114-115; row 1: 115-175.
    expectProbes(picture, { { "header", 2, 22, kYellow }, { "row 0", 2, 60, kBlue }, { "row 0's separator", 2, 114.5f, kRed },
                              { "highlighted row 1", 2, 120, kGreen }, { "row 2", 2, 180, kBlue }, { "beside the list", 230, 60, kBlack } });
    EXPECT_GT(ink(picture, makeRect(10, 55, 200, 59), kBlue), 50) << "row 0's text";
    // In the strip above the list, every pixel must match the black ground.
    EXPECT_EQ(ink(picture, makeRect(0, 0, 320, 20), kBlack), 0) << "nothing above the list";
    // The touch begun above is ended by a cancel rather than a lift.
    Application::shared().sendTouch(TouchPhase::Cancelled, { 100, 130 });
}

TEST_F(PanelPicture, ScrolledListKeepsItsHeaderOnTopAndStaysInsideItsFrame)
{
    runtime::AutoreleasePool pool;
    Ref<TableView> list = makeList();
    // Content y 100 now sits at the list's top, at screen y 20, so screen y equals content y - 80.
    // Row 1 (content 95-155) lands at 15-75, with its separator at 74-75. Row 2 lands at 75-135,
    // and the header stays at 20-55.
    list->setContentOffset(Point { 0, 100 });
    ombrel::sim::Picture picture = render();
    // Content 100 at the list's top: the header floats over it, row 1 (95-155) is under it.
    expectProbes(picture, { { "floating header", 2, 22, kYellow }, { "row 1 below the header", 2, 60, kBlue },
                              { "row 1's separator", 2, 74.5f, kRed }, { "row 2", 2, 80, kBlue } });
    // Rows scrolled above the list's top would land in this strip if they were not clipped.
    EXPECT_EQ(ink(picture, makeRect(0, 0, 320, 20), kBlack), 0) << "rows scrolled up are clipped at the list's top";
}

TEST_F(PanelPicture, ActionSheetRisesOverADimmedScreen)
{
    runtime::AutoreleasePool pool;
    // A white ground fills the window, so the dimming shows as a measurable grey.
    Ref<View> ground = View::make(window->bounds());
    ground->setBackgroundColor(Color::whiteColor());
    window->addSubview(ground.get());
    // The sheet has the title "Ann" and no delegate. The probes below find its destructive, other
    // and cancel buttons.
    Ref<ActionSheet> sheet = ActionSheet::make("Ann", nullptr, "Cancel", "Call 555", { "Text 555" });
    runtime::send<void>(sheet.get(), Sel("setActionSheetStyle:"), std::int32_t(ActionSheetStyle::BlackTranslucent));
    sheet->showInView(window.get());
    constexpr std::uint32_t kDimmed = 0xff999999; // white under black at 0.4
    // Before the run loop advances, the point where the destructive button will stand already
    // shows the dimmed ground and nothing of the panel.
    expectProbes(render(), { { "the panel still below the screen", 25, 315, kDimmed } });
    // Running the run loop for the sheet's duration lets the rise finish.
    RunLoop::main().advanceBy(kSheetDuration);
    ombrel::sim::Picture picture = render();
    // Panel 213 high at 267: title 281-302, buttons 310-354, 362-406 and, apart, 422-466.
    expectProbes(picture, { { "dimmed screen", 5, 100, kDimmed }, { "black translucent panel", 5, 270, 0xff1f1f1f },
                              { "destructive button", 25, 315, 0xffc7211f }, { "other button", 25, 365, 0xffebebeb },
                              { "cancel button", 25, 425, 0xff333333 } });
    // Each ink rectangle matches the band in the comment above and is measured against that band's
    // own fill colour.
    EXPECT_GT(ink(picture, makeRect(20, 281, 280, 21), 0xff1f1f1f), 20) << "the title";
    EXPECT_GT(ink(picture, makeRect(20, 310, 280, 44), 0xffc7211f), 50) << "the destructive button's title";
    EXPECT_GT(ink(picture, makeRect(20, 422, 280, 44), 0xff333333), 50) << "Cancel";
}

TEST_F(PanelPicture, ComposeSheetSlidesUpOverItsPresenter)
{
    runtime::AutoreleasePool pool;
    // The container's view covers the window and serves as the presenter.
    Ref<ViewController> container = ViewController::make();
    Ref<View> cover = View::make(window->bounds());
    window->addSubview(cover.get());
    container->setView(cover.get());
    Ref<services::ComposeViewController> sheet = services::ComposeViewController::make(services::ComposeKind::Mail);
    runtime::send<void>(sheet.get(), Sel("setToRecipients:"), std::vector<std::string> { "ann@example.com" });
    container->present(sheet.get(), true);
    // The sheet is presented with animation, so before the run loop advances the middle of the
    // screen is still black.
    expectProbes(render(), { { "nothing yet at the top", 160, 300, kBlack } });
    RunLoop::main().advanceBy(kPresentDuration);
    ombrel::sim::Picture picture = render();
    // Probes at x 8 and x 248, y 29, fall on the Cancel and Send buttons in the bar, which spans y
    // 20-64.
    expectProbes(picture, { { "bar", 2, 2, 0xff7085a1 }, { "sheet", 160, 300, kWhite }, { "Send", 248, 29, 0xff2961d9 },
                              { "Cancel", 8, 29, 0xff546680 } });
    // The bar lies 20 points down, under the status bar's strip; the fields follow it.
    EXPECT_GT(ink(picture, makeRect(10, 70, 300, 24), kWhite), 50) << "the recipient";
    EXPECT_GT(ink(picture, makeRect(80, 20, 160, 44), 0xff7085a1), 50) << "the title";
    // The status-bar strip above the bar is filled in the bar's colour and holds no text.
    EXPECT_EQ(ink(picture, makeRect(80, 0, 160, 20), 0xff7085a1), 0) << "nothing under the status bar";
}

TEST_F(PanelPicture, SocialSheetShowsItsServiceTextAreaAndButtons)
{
    runtime::AutoreleasePool pool;
    Ref<ViewController> container = ViewController::make();
    Ref<View> cover = View::make(window->bounds());
    window->addSubview(cover.get());
    container->setView(cover.get());
    Ref<services::SocialComposeViewController> sheet = services::SocialComposeViewController::make(services::SLServiceTypeTwitter);
    // setInitialText: returns a bool, and the test expects it to accept the text.
    ASSERT_TRUE(runtime::send<bool>(sheet.get(), Sel("setInitialText:"), std::string("Off to the lake")));
    container->present(sheet.get(), true);
    RunLoop::main().advanceBy(kPresentDuration);
    ombrel::sim::Picture picture = render();
    // The bar and its buttons take the service's colours, the text area is white, and below it the
    // sheet is light grey.
    expectProbes(picture, { { "bar in the service's colour", 2, 2, 0xff4099e0 }, { "text area", 160, 200, kWhite },
                              { "sheet below the text area", 160, 400, 0xffe6e6e6 }, { "Cancel", 8, 29, 0xff337ab3 },
                              { "Post", 248, 29, 0xff265c86 } });
    EXPECT_GT(ink(picture, makeRect(80, 20, 160, 44), 0xff4099e0), 50) << "the service's name";
    EXPECT_GT(ink(picture, makeRect(18, 82, 284, 24), kWhite), 50) << "the text";
    // The single line of text writes nothing into the area below it.
    EXPECT_EQ(ink(picture, makeRect(18, 120, 284, 80), kWhite), 0) << "nothing under the text";
}

} // namespace
