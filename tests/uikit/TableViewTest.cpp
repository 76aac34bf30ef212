// Lists: cells only for the rows on screen and reused as rows scroll, sections with headers that
// float, highlight and selection from a finger, and the drag that scrolls and cancels the touch.
#include "tests/uikit/ListFixture.h"

using namespace listtest;

namespace {

struct TableViewTest : ListFixture { };

struct VisibleCase {
    const char* name;
    Float offset;
    std::vector<std::string> texts; // first and last row on screen
    std::size_t count;
};

const VisibleCase kVisible[] = {
    // 440 points of 60-point rows: rows 0 to 7, the eighth cut at the bottom.
    { "Top", 0, { "row 0.0", "row 0.7" }, 8 },
    // 30 to 470: half of row 0 to the first part of row 7.
    { "HalfRow", 30, { "row 0.0", "row 0.7" }, 8 },
    // 600 to 1040: rows 10 to 17, row 17 ending at 1080.
    { "FurtherDown", 600, { "row 0.10", "row 0.17" }, 8 },
    // The last screen of 100 rows (6000 high): 5560 to 6000, rows 92 to 99.
    { "Bottom", 5560, { "row 0.92", "row 0.99" }, 8 },
};

TEST_F(TableViewTest, MakesCellsOnlyForTheRowsOnScreen)
{
    makeList();
    for (const VisibleCase& c : kVisible) {
        SCOPED_TRACE(c.name);
        list->setContentOffset(Point { 0, c.offset });
        std::vector<std::string> texts = visibleTexts();
        ASSERT_EQ(texts.size(), c.count);
        EXPECT_EQ(texts.front(), c.texts[0]);
        EXPECT_EQ(texts.back(), c.texts[1]);
        for (TableViewCell* cell : list->visibleCells())
            EXPECT_EQ(cell->frame().size.height, 60);
    }
    // Four screens' worth of rows were shown, yet no more cells were made than one screen holds
    // plus the one that moved from one end to the other.
    EXPECT_LE(src().cellsMade, 9);
    EXPECT_EQ(list->contentSize().height, 6000);
}

TEST_F(TableViewTest, ReusedCellsKeepTheirRowsFrame)
{
    makeList();
    list->setContentOffset(Point { 0, 600 });
    TableViewCell* cell = list->cellForRow(0, 12);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame(), quartz::makeRect(0, 720, 220, 60));
    EXPECT_EQ(list->cellForRow(0, 2), nullptr) << "a row off screen has no cell";
    // Its place on screen: 720 - 600 below the list's top, which is 20 below the window's.
    EXPECT_EQ(cell->convertPointTo(Point { 0, 0 }, nullptr).y, 140);
}

TEST_F(TableViewTest, ASourceWithoutRowsShowsNothing)
{
    makeList();
    src().rows = { 0 };
    list->reloadData();
    EXPECT_TRUE(list->visibleCells().empty());
    EXPECT_EQ(list->contentSize().height, 0);
}

struct HeaderCase {
    const char* name;
    Float offset;
    std::vector<std::pair<int, Float>> headers; // tag, y in the content
};

const HeaderCase kHeaders[] = {
    // Section 0: header 0-35, 3 rows to 215; section 1: header 215-250, rows to 850.
    { "BothAtRest", 0, { { 1000, 0 }, { 1001, 215 } } },
    // The first header stays at the top while its section is under it.
    { "FirstFloats", 100, { { 1000, 100 }, { 1001, 215 } } },
    // The second pushes the first out: it can go no lower than its section's end less its height.
    { "SecondPushes", 200, { { 1000, 180 }, { 1001, 215 } } },
    { "SecondFloats", 400, { { 1001, 400 } } },
};

TEST_F(TableViewTest, HeadersFloatAtTheTopWhileTheirSectionIsUnder)
{
    makeList("TestListSourceWithHeaders");
    src().rows = { 3, 10 };
    src().headerHeight = 35;
    list->reloadData();
    for (const HeaderCase& c : kHeaders) {
        SCOPED_TRACE(c.name);
        list->setContentOffset(Point { 0, c.offset });
        list->layoutIfNeeded();
        std::vector<std::pair<int, Float>> seen;
        for (const auto& sub : list->subviews())
            if (sub->tag() >= 1000)
                seen.emplace_back(sub->tag(), sub->frame().origin.y);
        EXPECT_EQ(seen, c.headers);
    }
    list->setContentOffset(Point { 0, 0 });
    ASSERT_TRUE(list->cellForRow(1, 0));
    EXPECT_EQ(list->cellForRow(1, 0)->frame().origin.y, 250);
}

TEST_F(TableViewTest, ASectionWithATitleAndNoHeaderViewGetsAPlainHeader)
{
    makeList("TestListSourceWithTitles");
    src().rows = { 2, 2 };
    list->reloadData();
    list->layoutIfNeeded();
    // Section 0 has a title: a header of the default height showing it; section 1 has none.
    std::vector<std::string> texts;
    for (const auto& sub : list->subviews())
        for (const auto& inner : sub->subviews())
            if (auto* label = dynamic_cast<Label*>(inner.get()); label && sub->frame().size.height == 22)
                texts.push_back(label->text());
    EXPECT_EQ(texts, std::vector<std::string> { "Favorites" });
    EXPECT_EQ(list->cellForRow(0, 0)->frame().origin.y, 22);
    EXPECT_EQ(list->cellForRow(1, 0)->frame().origin.y, 22 + 120);
}

TEST_F(TableViewTest, ATapHighlightsThenSelectsTheRow)
{
    makeList();
    touch(TouchPhase::Began, 100, 20 + 130); // row 2 (120 to 180)
    EXPECT_TRUE(list->cellForRow(0, 2)->isHighlighted());
    touch(TouchPhase::Ended, 100, 20 + 135);
    EXPECT_FALSE(list->cellForRow(0, 2)->isHighlighted());
    EXPECT_EQ(src().log, (std::vector<std::string> { "Highlight 0.2", "Unhighlight 0.2", "Select 0.2" }));
}

TEST_F(TableViewTest, ALiftOnAnotherRowSelectsNothing)
{
    makeList();
    touch(TouchPhase::Began, 100, 20 + 130);
    touch(TouchPhase::Moved, 100, 20 + 135);
    touch(TouchPhase::Ended, 300, 20 + 135); // beside the list
    EXPECT_EQ(src().log, (std::vector<std::string> { "Highlight 0.2", "Unhighlight 0.2" }));
}

TEST_F(TableViewTest, ADragScrollsAndCancelsTheTouchInTheCell)
{
    makeList();
    touch(TouchPhase::Began, 100, 300);
    touch(TouchPhase::Moved, 100, 295); // within the threshold: still a touch on the row
    EXPECT_FALSE(list->isDragging());
    touch(TouchPhase::Moved, 100, 280); // past it: the drag begins here
    EXPECT_TRUE(list->isDragging());
    EXPECT_EQ(list->contentOffset().y, 0);
    touch(TouchPhase::Moved, 100, 200);
    EXPECT_EQ(list->contentOffset().y, 80);
    touch(TouchPhase::Ended, 100, 200);
    EXPECT_FALSE(list->isDragging());
    // Row 4 (240 to 300) took the finger at 280 in the list.
    EXPECT_EQ(src().log, (std::vector<std::string> { "Highlight 0.4", "Unhighlight 0.4", "willBeginDragging" }));
    EXPECT_EQ(visibleTexts().front(), "row 0.1");
    for (TableViewCell* cell : list->visibleCells())
        EXPECT_FALSE(cell->isHighlighted());
}

struct BounceCase {
    const char* name;
    std::vector<std::int32_t> rows;
    bool bounces;
    Float fingerTravel;  // after the drag began; down the screen pulls the content's top down
    Float whileDragging; // the offset before the lift
};

const BounceCase kBounce[] = {
    // 90 points past the top at half speed.
    { "PastTheTopAtHalfSpeed", { 100 }, true, 90, -45 },
    { "StopsAtTheTopWithoutBounce", { 100 }, false, 90, 0 },
    // Two rows, shorter than the list: always bouncing lets it move anyway.
    { "ShortContentStillBounces", { 2 }, true, -90, 45 },
};

TEST_F(TableViewTest, PastAnEndTheContentBouncesAndSpringsBack)
{
    for (const BounceCase& c : kBounce) {
        SCOPED_TRACE(c.name);
        makeList();
        src().rows = c.rows;
        list->reloadData();
        list->scrollState().bounces = c.bounces;
        const Float start = 200 + (c.fingerTravel > 0 ? 11 : -11); // just past the threshold
        touch(TouchPhase::Began, 100, 200);
        touch(TouchPhase::Moved, 100, start);
        touch(TouchPhase::Moved, 100, start + c.fingerTravel);
        EXPECT_EQ(list->contentOffset().y, c.whileDragging);
        touch(TouchPhase::Ended, 100, start + c.fingerTravel);
        EXPECT_EQ(list->contentOffset().y, 0) << "the model is at rest at once";
        RunLoop::main().advanceBy(kBounceBackDuration);
        EXPECT_EQ(list->presentation().bounds.origin.y, 0) << "and so is the screen once the spring is over";
        list->removeFromSuperview();
    }
}

TEST_F(TableViewTest, AFingerCatchesTheContentWhileItSpringsBack)
{
    makeList();
    touch(TouchPhase::Began, 100, 200);
    touch(TouchPhase::Moved, 100, 211);
    touch(TouchPhase::Moved, 100, 311); // 100 past the top: the content at -50
    touch(TouchPhase::Ended, 100, 311);
    RunLoop::main().advanceBy(kBounceBackDuration / 2);
    const Float seen = list->presentation().bounds.origin.y;
    ASSERT_LT(seen, 0);
    ASSERT_GT(seen, -50);
    touch(TouchPhase::Began, 100, 200);
    touch(TouchPhase::Moved, 100, 189); // the new drag begins here, from what is seen
    EXPECT_EQ(list->contentOffset().y, seen);
    EXPECT_EQ(list->presentation().bounds.origin.y, seen);
    touch(TouchPhase::Ended, 100, 189);
}

TEST_F(TableViewTest, ShortContentWithoutAlwaysBouncingDoesNotScroll)
{
    makeList();
    src().rows = { 2 };
    list->reloadData();
    list->scrollState().alwaysBounceVertical = false;
    touch(TouchPhase::Began, 100, 60);
    touch(TouchPhase::Moved, 100, 200);
    touch(TouchPhase::Ended, 100, 200);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(src().log, (std::vector<std::string> { "Highlight 0.0", "Unhighlight 0.0" }));
}

TEST_F(TableViewTest, ContentThatKeepsItsTouchesKeepsTheFinger)
{
    makeList();
    list->scrollState().canCancelContentTouches = false;
    touch(TouchPhase::Began, 100, 300);
    touch(TouchPhase::Moved, 100, 200);
    EXPECT_FALSE(list->isDragging());
    touch(TouchPhase::Ended, 100, 200);
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(TableViewTest, DelayedContentTouchesHighlightLater)
{
    makeList("TestListSource", true);
    touch(TouchPhase::Began, 100, 50);
    EXPECT_TRUE(src().log.empty());
    RunLoop::main().advanceBy(kContentTouchDelay);
    EXPECT_EQ(src().log, (std::vector<std::string> { "Highlight 0.0" }));
    touch(TouchPhase::Ended, 100, 50);
    src().log.clear();
    // A tap quicker than the delay still highlights, at the lift, before selecting.
    touch(TouchPhase::Began, 100, 90);
    touch(TouchPhase::Ended, 100, 90);
    EXPECT_EQ(src().log, (std::vector<std::string> { "Highlight 0.1", "Unhighlight 0.1", "Select 0.1" }));
}

TEST_F(TableViewTest, AnAnimatedScrollMovesTheScreenAndTheModelAtOnce)
{
    makeList();
    list->setContentOffset(Point { 0, 300 }, true);
    EXPECT_EQ(list->contentOffset().y, 300);
    EXPECT_EQ(list->presentation().bounds.origin.y, 0);
    RunLoop::main().advanceBy(kBounceBackDuration);
    EXPECT_EQ(list->presentation().bounds.origin.y, 300);
}

TEST_F(TableViewTest, TheSeparatorIsTheListsColourAtTheBottomOfEachRow)
{
    makeList();
    Ref<Color> line = Color::white(1, 0.4f);
    list->setSeparatorColor(line.get());
    TableViewCell* cell = list->cellForRow(0, 0);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->separatorView()->backgroundColor(), line.get());
    EXPECT_EQ(cell->separatorView()->frame(), quartz::makeRect(0, 59, 220, 1));
    EXPECT_EQ(cell->contentView()->frame(), quartz::makeRect(0, 0, 220, 59));
}

TEST_F(TableViewTest, TheListAnswersThroughTheRuntime)
{
    makeList();
    runtime::AutoreleasePool pool;
    Ref<IndexPath> path = IndexPath::make(3, 0);
    Object* cell = runtime::send<Object*>(list.get(), Sel("cellForRowAtIndexPath:"), path.get());
    EXPECT_EQ(cell, list->cellForRow(0, 3));
    auto* back = static_cast<IndexPath*>(runtime::send<Object*>(list.get(), Sel("indexPathForCell:"), cell));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->row, 3);
    EXPECT_EQ(runtime::send<std::int32_t>(list.get(), Sel("numberOfRowsInSection:"), std::int32_t(0)), 100);
    EXPECT_EQ(runtime::send<std::vector<Ref<Object>>>(list.get(), Sel("visibleCells")).size(), 8u);
}

} // namespace
