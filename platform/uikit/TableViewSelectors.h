/*
 * Holds the list's selector names, built once and shared through tableViewSelectors(). They are
 * grouped by receiver: the list itself, its data source, its delegate and its cells. The touch
 * code passes them to respondsToSelector before sending a delegate message, so a delegate that
 * does not answer is skipped.
 */
#pragma once
// The list's selectors, interned once (internal to the list's implementation files).

#include "platform/runtime/Selector.h"

namespace uikit {

struct TableViewSelectors {
    using Sel = runtime::Sel;
    // The list's own.
    Sel initWithFrameStyle { "initWithFrame:style:" }, style { "style" };
    Sel dataSource { "dataSource" }, setDataSource { "setDataSource:" }, reloadData { "reloadData" };
    // dequeue and cellForRow are the list's own methods, while cellFor, further down, is the data
    // source's request for a new cell.
    Sel dequeue { "dequeueReusableCellWithIdentifier:" }, cellForRow { "cellForRowAtIndexPath:" };
    Sel indexPathForCell { "indexPathForCell:" }, indexPathForRowAtPoint { "indexPathForRowAtPoint:" };
    Sel visibleCells { "visibleCells" }, numberOfSections { "numberOfSections" };
    Sel numberOfRows { "numberOfRowsInSection:" };
    Sel separatorColor { "separatorColor" }, setSeparatorColor { "setSeparatorColor:" };
    // The data source's.
    Sel sectionsIn { "numberOfSectionsInTableView:" }, rowsIn { "tableView:numberOfRowsInSection:" };
    Sel cellFor { "tableView:cellForRowAtIndexPath:" };
    Sel titleForHeader { "tableView:titleForHeaderInSection:" }, titleForFooter { "tableView:titleForFooterInSection:" };
    // The delegate's.
    Sel heightForRow { "tableView:heightForRowAtIndexPath:" };
    Sel heightForHeader { "tableView:heightForHeaderInSection:" }, heightForFooter { "tableView:heightForFooterInSection:" };
    Sel viewForHeader { "tableView:viewForHeaderInSection:" }, viewForFooter { "tableView:viewForFooterInSection:" };
    Sel didHighlight { "tableView:didHighlightRowAtIndexPath:" }, didUnhighlight { "tableView:didUnhighlightRowAtIndexPath:" };
    Sel didSelect { "tableView:didSelectRowAtIndexPath:" };
    // The delegate is given the cell and its index path before the cell is shown.
    Sel willDisplayCell { "tableView:willDisplayCell:forRowAtIndexPath:" };
    // The cell's.
    Sel setHighlightedAnimated { "setHighlighted:animated:" }, prepareForReuse { "prepareForReuse" };
    // These must match the names TableViewCell.cpp registers, or the list's messages to its cells
    // would go unanswered.
    Sel reuseIdentifier { "reuseIdentifier" };
};

const TableViewSelectors& tableViewSelectors();

} // namespace uikit
