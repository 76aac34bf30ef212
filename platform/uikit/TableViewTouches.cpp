// "UITableView": the finger on a row. Touches come up the responder chain from the cells; the
// drag that scrolls the list is its scroll view's (ScrollView.h) and arrives here as a cancel.
//
//   down on a row --(at once, or kContentTouchDelay when delaying)--> highlighted
//   highlighted --lift on the same row--> unhighlighted, selected
//   highlighted --lift elsewhere, or cancel (the list starts scrolling)--> unhighlighted
//   a lift before the delay ran out highlights first, so the delegate always hears both halves
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TableViewSelectors.h"
#include "platform/uikit/Touch.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

TableView* T(Object* o) { return static_cast<TableView*>(o); }

Point where(Object* table, Object* touches) { return touchLocation(touches, T(table)); }

// Tells the delegate about a row, when it listens for that.
void tell(TableView* table, Sel what, TableView::RowAddress at)
{
    Object* delegate = table->scrollState().delegate.get();
    if (!delegate || !runtime::respondsToSelector(delegate, what))
        return;
    runtime::AutoreleasePool pool;
    Ref<IndexPath> path = IndexPath::make(at.row, at.section);
    runtime::send<void>(delegate, what, static_cast<Object*>(table), path.get());
}

void touchesBegan(Object* o, Sel, Object* touches, Object*) { T(o)->touchDown(where(o, touches)); }
void touchesMoved(Object*, Sel, Object*, Object*) { }
void touchesEnded(Object* o, Sel, Object* touches, Object*) { T(o)->touchUp(where(o, touches)); }
void touchesCancelled(Object* o, Sel, Object*, Object*) { T(o)->touchCancelled(); }

} // namespace

void registerTableTouchMethods(runtime::ClassBuilder& b)
{
    b.method("touchesBegan:withEvent:", &touchesBegan)
        .method("touchesMoved:withEvent:", &touchesMoved)
        .method("touchesEnded:withEvent:", &touchesEnded)
        .method("touchesCancelled:withEvent:", &touchesCancelled);
}

void TableView::cancelHighlightTimer()
{
    if (m_highlightTimer)
        m_highlightTimer->invalidate();
    m_highlightTimer = nullptr;
}

void TableView::touchDown(Point p)
{
    Ref<TableView> protect(this);
    cancelHighlightTimer();
    unhighlight();
    layoutIfNeeded();
    m_touchRow = rowAt(p);
    if (!m_touchRow)
        return;
    if (!scrollState().delaysContentTouches) {
        highlight(*m_touchRow);
        return;
    }
    // The list invalidates its timer before it goes away, so the timer may hold it raw.
    m_highlightTimer = RunLoop::main().scheduleTimer(kContentTouchDelay, false, [this](Timer*) {
        Ref<TableView> protect(this);
        m_highlightTimer = nullptr;
        if (m_touchRow && !isDragging())
            highlight(*m_touchRow);
    });
}

void TableView::touchUp(Point p)
{
    Ref<TableView> protect(this);
    cancelHighlightTimer();
    std::optional<RowAddress> down = m_touchRow;
    m_touchRow.reset();
    if (!down)
        return;
    if (!m_highlighted)
        highlight(*down);
    unhighlight();
    if (rowAt(p) == down)
        tell(this, tableViewSelectors().didSelect, *down);
}

void TableView::touchCancelled()
{
    Ref<TableView> protect(this);
    cancelHighlightTimer();
    m_touchRow.reset();
    unhighlight();
}

void TableView::highlight(RowAddress at)
{
    if (m_highlighted == at)
        return;
    unhighlight();
    m_highlighted = at;
    if (TableViewCell* cell = cellForRow(at.section, at.row))
        cell->setHighlighted(true, false);
    tell(this, tableViewSelectors().didHighlight, at);
}

void TableView::unhighlight()
{
    if (!m_highlighted)
        return;
    RowAddress at = *m_highlighted;
    m_highlighted.reset();
    for (const ShownCell& shown : m_shown)
        if (shown.at == at)
            shown.cell->setHighlighted(false, false);
    tell(this, tableViewSelectors().didUnhighlight, at);
}

} // namespace uikit
