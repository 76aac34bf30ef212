#pragma once
// "UITableView": a scrolling list of rows in sections, each section with an optional header and
// footer. Rows are cells that the data source makes or takes back from the list's reuse queue;
// cells exist only for the rows on screen: a row that scrolls out gives its cell back to the queue
// of its reuse identifier, and a row that scrolls in asks the data source for one.
//
// Registered (exact C++ types):
//   "initWithFrame:style:" Object*(Rect, std::int32_t style)   "style" std::int32_t()
//   "dataSource" / "setDataSource:" Object*   ("delegate" / "setDelegate:" are the scroll view's)
//   "reloadData" void()   "dequeueReusableCellWithIdentifier:" Object*(std::string), autoreleased
//   "cellForRowAtIndexPath:" Object*(Object* indexPath): the cell on screen at that row, or nothing
//   "indexPathForCell:" Object*(Object*)   "indexPathForRowAtPoint:" Object*(Point)
//   "visibleCells" std::vector<runtime::Ref<runtime::Object>>() in row order
//   "numberOfSections" std::int32_t()   "numberOfRowsInSection:" std::int32_t(std::int32_t)
//   "rowHeight", "sectionHeaderHeight", "sectionFooterHeight" Float() and their setters void(Float)
//   "separatorColor" / "setSeparatorColor:" Object*   "separatorStyle" / "setSeparatorStyle:" std::int32_t
//
// Asked of the data source (sent only when it answers them; `table` is this list, `path` an
// "NSIndexPath", `s` a section):
//   "numberOfSectionsInTableView:" std::int32_t(table)                          (default 1)
//   "tableView:numberOfRowsInSection:" std::int32_t(table, std::int32_t s)
//   "tableView:cellForRowAtIndexPath:" Object*(table, path): an autoreleased cell (or one it keeps)
//   "tableView:titleForHeaderInSection:", "tableView:titleForFooterInSection:" std::string(table, s)
// Asked of the delegate:
//   "tableView:heightForRowAtIndexPath:" Float(table, path)                     (default rowHeight)
//   "tableView:heightForHeaderInSection:", "tableView:heightForFooterInSection:" Float(table, s)
//       (default: sectionHeaderHeight / sectionFooterHeight when the section has a title, else 0)
//   "tableView:viewForHeaderInSection:", "tableView:viewForFooterInSection:" Object*(table, s)
//       (default: a plain header showing the title; asked each time the header comes on screen)
//   "tableView:didHighlightRowAtIndexPath:", "tableView:didUnhighlightRowAtIndexPath:",
//   "tableView:didSelectRowAtIndexPath:" void(table, path), and the scroll view's messages.
//   "tableView:willDisplayCell:forRowAtIndexPath:" void(table, cell, path): a cell that comes on
//       screen for a row, once it has the row's frame and before it is drawn.
//
// Touches reach the list from its cells through the responder chain. A finger down on a row
// highlights it (the cell's "setHighlighted:animated:" and "tableView:didHighlightRowAtIndexPath:")
// at once, or kContentTouchDelay later when the list delays content touches; lifted on the same
// row it unhighlights the row and selects it ("tableView:didSelectRowAtIndexPath:"); a drag that
// scrolls the list cancels the touch (see ScrollView.h), which unhighlights the row and selects
// nothing.
//
// Plain style: a section's header floats at the top of the list while the section is under it.
// The grouped style is laid out as the plain one, without floating headers.
//
// Ownership: data source and delegate are weak; the list owns the cells and header and footer
// views it shows and the cells waiting for reuse.

#include "platform/uikit/Color.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/TableViewCell.h"
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace uikit {

class Timer;

enum class TableViewStyle : std::int32_t { Plain = 0, Grouped = 1 };
enum class TableViewCellSeparatorStyle : std::int32_t { None = 0, SingleLine = 1 };

inline constexpr double kContentTouchDelay = 0.15;

class TableView : public ScrollView {
public:
    static runtime::Ref<TableView> make(Rect frame, TableViewStyle = TableViewStyle::Plain);

    runtime::Object* dataSource() const;
    void setDataSource(runtime::Object*);
    void reloadData();
    // The cell on screen at a row, after laying out; nothing when the row is not on screen.
    TableViewCell* cellForRow(std::int32_t section, std::int32_t row);
    // The cells on screen, in row order, after laying out.
    std::vector<TableViewCell*> visibleCells();
    Color* separatorColor() const;
    void setSeparatorColor(Color*);

    struct RowAddress {
        std::int32_t section = 0, row = 0;
        auto operator<=>(const RowAddress&) const = default;
    };
    struct ShownCell {
        RowAddress at;
        runtime::Ref<TableViewCell> cell;
    };
    // What is on screen now, without laying out (for dumps and pictures).
    const std::vector<ShownCell>& shownCells() const { return m_shown; }
    std::optional<RowAddress> highlightedRow() const { return m_highlighted; }
    std::optional<RowAddress> rowAt(Point) const; // in the list's coordinates (content)

    // Behind the registered implementations.
    struct Section {
        Float top = 0;          // the header's top
        Float headerHeight = 0;
        Float rowsTop = 0;
        std::vector<Float> rowBottoms; // each row's bottom
        Float footerHeight = 0;
        Float bottom = 0;       // below the footer
        std::string headerTitle, footerTitle;
    };
    struct Supplement {
        std::int32_t section = 0;
        bool header = true;
        runtime::Ref<View> view;
    };
    TableViewStyle m_style = TableViewStyle::Plain;
    runtime::WeakRef<runtime::Object> m_dataSource;
    Float m_rowHeight = 44, m_sectionHeaderHeight = 22, m_sectionFooterHeight = 22;
    runtime::Ref<Color> m_separatorColor;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    bool m_loaded = false;
    std::vector<Section> m_sections;
    std::vector<ShownCell> m_shown;
    std::vector<Supplement> m_supplements;
    std::map<std::string, std::vector<runtime::Ref<TableViewCell>>> m_reuse;
    std::optional<RowAddress> m_touchRow;   // where the finger went down
    std::optional<RowAddress> m_highlighted;
    runtime::Ref<Timer> m_highlightTimer;

    void load();
    void layoutRows();
    void layoutSupplements();
    Rect rowRect(RowAddress) const;
    // Highlight and selection, reported to the delegate.
    void touchDown(Point);
    void touchUp(Point);
    void touchCancelled();
    void highlight(RowAddress);
    void unhighlight();
    void cancelHighlightTimer();

protected:
    ~TableView() override;
};

runtime::Class* tableViewClass(); // "UITableView"

} // namespace uikit
