// A cell's accessory in a 320 x 44 cell above its separator line: where the mark or the accessory
// view goes, and how far the content view (and the title in it) reaches, for each kind.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/TableViewCell.h"
#include <gtest/gtest.h>

using namespace uikit;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using quartz::makeRect;

namespace {

const Sel kSetAccessoryType("setAccessoryType:"), kAccessoryType("accessoryType");
const Sel kSetAccessoryView("setAccessoryView:"), kAccessoryView("accessoryView");

struct AccessoryCase {
    const char* what;
    std::int32_t type;
    bool withSwitch; // a switch as the accessory view
    Float contentWidth;
    Rect accessory; // the mark's frame, or the switch's; nothing shown: zero
};

// The content area is 43 points high (the line takes the last point): a 20-point mark stands at
// y 11.5, a 27-point switch at y 8; each ends 10 points from the right edge.
TEST(CellAccessory, TheAccessorySitsAtTheRightAndTheContentEndsBeforeIt)
{
    runtime::AutoreleasePool pool;
    const AccessoryCase cases[] = {
        { "none", 0, false, 320, {} },
        { "check mark", 3, false, 290, makeRect(290, 11.5f, 20, 20) },
        { "disclosure indicator", 1, false, 290, makeRect(290, 11.5f, 20, 20) },
        { "detail disclosure button", 2, false, 290, makeRect(290, 11.5f, 20, 20) },
        { "an accessory view at its own size", 0, true, 231, makeRect(231, 8, 79, 27) },
        { "an accessory view wins over a type", 3, true, 231, makeRect(231, 8, 79, 27) },
        { "a type out of range is none", 7, false, 320, {} },
    };
    for (const AccessoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TableViewCell> cell = TableViewCell::make(TableViewCellStyle::Value1, "row");
        cell->setFrame(makeRect(0, 0, 320, 44));
        cell->setSeparatorColor(Color::blackColor());
        cell->textLabel()->setText("A title long enough to reach the right edge of the row");
        runtime::send<void>(cell.get(), kSetAccessoryType, c.type);
        Ref<Switch> control = c.withSwitch ? Switch::make({ 0, 0 }) : Ref<Switch>();
        if (control)
            runtime::send<void>(cell.get(), kSetAccessoryView, static_cast<Object*>(control.get()));
        cell->layoutIfNeeded();

        EXPECT_EQ(cell->contentView()->frame(), makeRect(0, 0, c.contentWidth, 43));
        const Rect title = cell->textLabel()->frame(), detail = cell->detailTextLabel()->frame();
        EXPECT_LE(title.origin.x + title.size.width, c.contentWidth) << "the title stops before the accessory";
        EXPECT_LE(detail.origin.x + detail.size.width, c.contentWidth) << "so does the detail";
        AccessoryMark* mark = cell->accessoryMark();
        const bool markShown = !control && c.accessory.size.width > 0;
        EXPECT_EQ(!mark->isHidden(), markShown);
        if (markShown) {
            EXPECT_EQ(mark->frame(), c.accessory);
        }
        if (control) {
            EXPECT_EQ(control->frame(), c.accessory);
            EXPECT_EQ(control->superview(), cell.get()) << "the cell shows and owns the accessory view";
        }
        EXPECT_EQ(runtime::send<std::int32_t>(cell.get(), kAccessoryType), c.type <= 3 ? c.type : 0);
    }
}

TEST(CellAccessory, TakingTheAccessoryViewAwayBringsTheMarkBack)
{
    runtime::AutoreleasePool pool;
    Ref<TableViewCell> cell = TableViewCell::make(TableViewCellStyle::Default, "row");
    cell->setFrame(makeRect(0, 0, 320, 44));
    Ref<Switch> control = Switch::make({ 0, 0 });
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->setAccessoryView(control.get());
    cell->layoutIfNeeded();
    EXPECT_EQ(runtime::send<Object*>(cell.get(), kAccessoryView), control.get());
    runtime::send<void>(cell.get(), kSetAccessoryView, static_cast<Object*>(nullptr));
    cell->layoutIfNeeded();
    EXPECT_EQ(control->superview(), nullptr);
    EXPECT_FALSE(cell->accessoryMark()->isHidden());
    EXPECT_EQ(cell->accessoryMark()->frame(), makeRect(290, 12, 20, 20)) << "no separator: centred in the whole 44 points";
    EXPECT_EQ(cell->contentView()->frame().size.width, 290);

    // A view handed on to another cell stays there when the first lets its accessory go.
    Ref<TableViewCell> other = TableViewCell::make(TableViewCellStyle::Default, "row");
    cell->setAccessoryView(control.get());
    other->setAccessoryView(control.get());
    cell->setAccessoryView(nullptr);
    EXPECT_EQ(control->superview(), other.get());
}

} // namespace
