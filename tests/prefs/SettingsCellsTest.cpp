// The library's changes to the Settings application's list cells, seen on the cells on screen:
// the date header's font page shows each font in its own face, and a slider's value label sits at
// the slider's right end. Without the library the stock cells stay as they are.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/Window.h"
#include "tests/prefs/PaneFixture.h"

namespace prefstest {
namespace {

struct ShownCell {
    std::string title, font;
    float size = 0;
    uikit::TableViewCell* cell = nullptr;
};

uikit::TableView* findTable(uikit::View* view)
{
    if (runtime::isKindOfClass(view, uikit::tableViewClass()) && !view->isHidden())
        return static_cast<uikit::TableView*>(view);
    for (const auto& sub : view->subviews())
        if (uikit::TableView* t = findTable(sub.get()))
            return t;
    return nullptr;
}

// The cells of the list on screen, top to bottom, as drawn.
std::vector<ShownCell> shownCells(host::SettingsApp& app)
{
    std::vector<ShownCell> out;
    for (uikit::Window* window : app.windows()) {
        uikit::TableView* table = findTable(window);
        if (!table)
            continue;
        for (const auto& shown : table->shownCells()) {
            uikit::Label* label = shown.cell->textLabel();
            out.push_back({ label->text(), label->font() ? label->font()->name : "", label->font() ? float(label->font()->pointSize) : 0, shown.cell.get() });
        }
    }
    return out;
}

const ShownCell* cellTitled(const std::vector<ShownCell>& cells, const std::string& title)
{
    for (const ShownCell& c : cells)
        if (c.title == title)
            return &c;
    return nullptr;
}

using SettingsCells = PaneFixture;

TEST_F(SettingsCells, TheFontPageShowsEachFontInItsFace)
{
    open({ "Ombrel", "Font" });
    std::vector<ShownCell> cells = shownCells(*app);
    ASSERT_GE(cells.size(), 8u);
    const ShownCell* chalk = cellTitled(cells, "Chalkduster");
    ASSERT_NE(chalk, nullptr);
    EXPECT_EQ(chalk->font, "Chalkduster");
    EXPECT_EQ(chalk->size, 17);
    for (const char* face : { "AvenirNext-Medium", "CourierNewPSMT", "MarkerFelt-Thin" }) {
        const ShownCell* c = cellTitled(cells, face);
        ASSERT_NE(c, nullptr) << face;
        EXPECT_EQ(c->font, face);
    }
    const ShownCell* fallback = cellTitled(cells, "Default");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->font, "Helvetica-Bold") << "a title not in the font list keeps its font";
}

// A title whose font reports no size is previewed at 17 points.
TEST_F(SettingsCells, AFontOfNoSizeIsPreviewedAt17Points)
{
    open({ "Ombrel", "Font" });
    std::vector<ShownCell> cells = shownCells(*app);
    const ShownCell* chalk = cellTitled(cells, "Chalkduster");
    ASSERT_NE(chalk, nullptr);
    uikit::TableView* table = nullptr;
    for (uikit::View* v = chalk->cell; v && !table; v = v->superview())
        if (runtime::isKindOfClass(v, uikit::tableViewClass()))
            table = static_cast<uikit::TableView*>(v);
    ASSERT_NE(table, nullptr);
    // The cell's display is called directly here, not from a run-loop turn, so the pool is ours to drain.
    runtime::AutoreleasePool pool;
    chalk->cell->textLabel()->setFont(uikit::Font::make("Helvetica", 0).get());
    runtime::Ref<runtime::Object> path = runtime::Ref<runtime::Object>(uikit::IndexPath::make(0, 0).get());
    runtime::send(table->dataSource(), runtime::Sel("tableView:willDisplayCell:forRowAtIndexPath:"), static_cast<runtime::Object*>(table),
        static_cast<runtime::Object*>(chalk->cell), path.get());
    EXPECT_EQ(chalk->cell->textLabel()->font()->name, "Chalkduster");
    EXPECT_EQ(chalk->cell->textLabel()->font()->pointSize, 17);
}

TEST_F(SettingsCells, AStockFontPageKeepsItsFont)
{
    boot(true);
    open({ "Ombrel", "Font" });
    const std::vector<ShownCell> cells = shownCells(*app);
    const ShownCell* chalk = cellTitled(cells, "Chalkduster");
    ASSERT_NE(chalk, nullptr);
    EXPECT_EQ(chalk->font, "Helvetica-Bold");
}

// A list page named "Font" of another length (a plug-in's three fonts) is not the font page.
TEST_F(SettingsCells, AFontPageOfAnotherLengthChangesNothing)
{
    installPlugin("tuned.bundle", "TunedPanel");
    open({ "Ombrel", "Side Views", "Tuned", "Font" });
    std::vector<ShownCell> cells = shownCells(*app);
    const ShownCell* chalk = cellTitled(cells, "Chalkduster");
    ASSERT_NE(chalk, nullptr);
    EXPECT_EQ(chalk->font, "Helvetica-Bold");
}

// The value label of a slider cell 320 wide, 30 wide itself, sits at x = 320 - 30 - 40.
TEST_F(SettingsCells, TheSliderValueLabelSitsAtTheRightEnd)
{
    open({ "Ombrel", "Side Views" });
    const uikit::Slider* slider = nullptr;
    float cellWidth = 0;
    for (const ShownCell& c : shownCells(*app))
        for (const auto& sub : c.cell->contentView()->subviews())
            if (auto* s = dynamic_cast<uikit::Slider*>(sub.get()))
                slider = s, cellWidth = c.cell->frame().size.width;
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(cellWidth, 320);
    const uikit::View* label = nullptr;
    for (const auto& sub : slider->subviews())
        if (runtime::isKindOfClass(sub.get(), runtime::lookUpClass("UILabel")))
            label = sub.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame().size.width, 30);
    EXPECT_EQ(label->frame().origin.x, 250);
}

TEST_F(SettingsCells, WithoutTheLibraryTheValueLabelStaysAtTheLeft)
{
    boot(true);
    open({ "Ombrel", "Side Views" });
    const uikit::Slider* slider = nullptr;
    for (const ShownCell& c : shownCells(*app))
        for (const auto& sub : c.cell->contentView()->subviews())
            if (auto* s = dynamic_cast<uikit::Slider*>(sub.get()))
                slider = s;
    ASSERT_NE(slider, nullptr);
    ASSERT_FALSE(slider->subviews().empty());
    EXPECT_EQ(slider->subviews().front()->frame().origin.x, 0);
}

TEST_F(SettingsCells, ASwitchCellKeepsTheStockLayout)
{
    open({ "Ombrel" });
    const std::vector<ShownCell> cells = shownCells(*app);
    const ShownCell* enabled = cellTitled(cells, "Enabled");
    ASSERT_NE(enabled, nullptr);
    const uikit::View* control = nullptr;
    for (const auto& sub : enabled->cell->contentView()->subviews())
        if (runtime::isKindOfClass(sub.get(), runtime::lookUpClass("UISwitch")))
            control = sub.get();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->frame().origin.x, enabled->cell->contentView()->bounds().size.width - 79 - 10);
}

} // namespace
} // namespace prefstest
