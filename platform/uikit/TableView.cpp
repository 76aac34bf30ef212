// "UITableView": registration, the data source's answers and the layout of what is on screen.
#include "platform/uikit/TableView.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/TableViewSelectors.h"
#include "platform/uikit/ViewSelectors.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

// Built once, on the first call, and shared by every list and by the touch code that includes the
// same header.
const TableViewSelectors& tableViewSelectors()
{
    static const TableViewSelectors s;
    return s;
}

namespace {

const TableViewSelectors& sels() { return tableViewSelectors(); }
// Unchecked cast: it relies on these functions being registered only on "UITableView", whose
// instances are built as TableView.
TableView* T(Object* o) { return static_cast<TableView*>(o); }

// A null object answers nothing, so callers can pass a data source or delegate that is absent or
// already gone.
bool answers(Object* o, Sel sel) { return o && runtime::respondsToSelector(o, sel); }

// The header a section with a title gets when the delegate gives no view of its own.
Ref<View> titleView(const std::string& title, Float width, Float height)
{
    // The label is inset 12 points on each side; the max keeps its width from going negative in a
    // narrow list, e.g. a width of 20 gives a label 0 wide.
    Ref<View> bar = View::make(quartz::makeRect(0, 0, width, height));
    bar->setBackgroundColor(Color::make(0.56f, 0.62f, 0.68f, 0.9f).get());
    Ref<Label> label = Label::make(quartz::makeRect(12, 0, std::max<Float>(0, width - 24), height));
    label->setText(title);
    label->setFont(Font::boldSystemFont(18));
    label->setTextColor(Color::whiteColor());
    label->setBackgroundColor(Color::clearColor());
    bar->addSubview(label);
    return bar;
}

Object* initWithFrameStyle(Object* o, Sel, Rect frame, std::int32_t style)
{
    // Only 1 means Grouped; any other value, negative ones included, gives Plain. The style is
    // stored before "initWithFrame:" is sent, so the list's own initWithFrame below runs and then
    // chains up to the scroll view.
    T(o)->m_style = style == 1 ? TableViewStyle::Grouped : TableViewStyle::Plain;
    return runtime::send<Object*>(o, viewSelectors().initWithFrame, frame);
}

Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    // The superclass's init runs first; when it gives back nothing, the list's defaults are
    // skipped and nothing is returned.
    Object* made = runtime::sendSuper<Object*>(tableViewClass(), o, cmd, frame);
    if (made) {
        T(made)->setBackgroundColor(Color::whiteColor());
        T(made)->m_separatorColor = Color::white(0.88f, 1);
    }
    return made;
}

std::int32_t style(Object* o, Sel) { return static_cast<std::int32_t>(T(o)->m_style); }
Object* dataSource(Object* o, Sel) { return T(o)->m_dataSource.get(); }
void setDataSource(Object* o, Sel, Object* source)
{
    // Setting a data source, even the same one, reloads: shown cells go to the reuse queues and
    // the geometry is asked for again at the next layout.
    T(o)->m_dataSource = source;
    T(o)->reloadData();
}
void reloadData(Object* o, Sel)
{
    TableView* t = T(o);
    // The pending highlight is stopped first so it cannot fire for a row that may no longer exist;
    // the touch and highlight state is dropped with it.
    t->cancelHighlightTimer();
    t->m_touchRow.reset();
    t->m_highlighted.reset();
    for (TableView::ShownCell& shown : t->m_shown) {
        shown.cell->removeFromSuperview();
        std::string identifier = runtime::send<std::string>(shown.cell.get(), sels().reuseIdentifier);
        // A cell whose identifier is empty is not queued, so the list lets go of it here.
        if (!identifier.empty())
            t->m_reuse[identifier].push_back(shown.cell);
    }
    t->m_shown.clear();
    for (TableView::Supplement& s : t->m_supplements)
        s.view->removeFromSuperview();
    t->m_supplements.clear();
    // Clearing m_loaded makes the next load() ask the data source and delegate again;
    // setNeedsLayout schedules the layoutSubviews that does it.
    t->m_loaded = false;
    t->setNeedsLayout();
}

Object* dequeue(Object* o, Sel, std::string identifier)
{
    auto it = T(o)->m_reuse.find(identifier);
    if (it == T(o)->m_reuse.end() || it->second.empty())
        return nullptr;
    // The last queued cell is taken first. An unknown identifier or an empty queue gives nothing.
    Ref<TableViewCell> cell = std::move(it->second.back());
    it->second.pop_back();
    runtime::send<void>(cell.get(), sels().prepareForReuse);
    // leak hands the queue's reference to the autorelease pool, so the caller gets an autoreleased
    // cell it must retain to keep.
    return runtime::autorelease(cell.leak());
}

std::optional<TableView::RowAddress> addressOf(Object* path)
{
    // Null, or anything that is not an "NSIndexPath", gives no address rather than a guess.
    if (!path || !runtime::isKindOfClass(path, runtime::lookUpClass("NSIndexPath")))
        return std::nullopt;
    return TableView::RowAddress { static_cast<IndexPath*>(path)->section, static_cast<IndexPath*>(path)->row };
}

Object* cellForRow(Object* o, Sel, Object* path)
{
    auto at = addressOf(path);
    // Only a cell on screen is returned, after laying out; this never asks the data source.
    return at ? T(o)->cellForRow(at->section, at->row) : nullptr;
}

// IndexPath::make takes the row first and the section second, the reverse of RowAddress.
Object* pathObject(TableView::RowAddress at) { return runtime::autorelease(IndexPath::make(at.row, at.section).leak()); }

Object* indexPathForCell(Object* o, Sel, Object* cell)
{
    // A linear search of the shown cells only, with no layout first: a cell waiting in a reuse
    // queue gives nothing.
    for (const TableView::ShownCell& shown : T(o)->m_shown)
        if (shown.cell.get() == cell)
            return pathObject(shown.at);
    return nullptr;
}

Object* indexPathForRowAtPoint(Object* o, Sel, Point p)
{
    // Laying out first makes sure the sections are loaded, so a point asked before the first
    // layout still finds its row.
    T(o)->layoutIfNeeded();
    auto at = T(o)->rowAt(p);
    return at ? pathObject(*at) : nullptr;
}

std::vector<Ref<Object>> visibleCells(Object* o, Sel)
{
    std::vector<Ref<Object>> out;
    // Each raw pointer is wrapped in a Ref, so the returned vector keeps the cells alive.
    for (TableViewCell* cell : T(o)->visibleCells())
        out.emplace_back(cell);
    return out;
}

std::int32_t numberOfSections(Object* o, Sel)
{
    // load() lets the counts reflect the data source even before the first layout.
    T(o)->load();
    return static_cast<std::int32_t>(T(o)->m_sections.size());
}
std::int32_t numberOfRows(Object* o, Sel, std::int32_t section)
{
    T(o)->load();
    // A section out of range gives 0 rows rather than failing.
    if (section < 0 || std::size_t(section) >= T(o)->m_sections.size())
        return 0;
    return static_cast<std::int32_t>(T(o)->m_sections[std::size_t(section)].rowBottoms.size());
}

template<Float TableView::*Field>
Float getHeight(Object* o, Sel) { return T(o)->*Field; }
template<Float TableView::*Field>
void setHeight(Object* o, Sel, Float h)
{
    T(o)->*Field = h;
    // Any value is stored; a reload follows because every section's geometry depends on it.
    // Negative heights add nothing to the layout in load().
    T(o)->reloadData();
}

Object* separatorColor(Object* o, Sel) { return T(o)->m_separatorColor.get(); }
void setSeparatorColor(Object* o, Sel, Object* colour)
{
    T(o)->m_separatorColor = static_cast<Color*>(colour);
    // Only cells now on screen are updated; cells made later get the colour in layoutRows. Style
    // None gives them no line.
    for (TableView::ShownCell& shown : T(o)->m_shown)
        shown.cell->setSeparatorColor(T(o)->m_separatorStyle == TableViewCellSeparatorStyle::None ? nullptr : T(o)->m_separatorColor.get());
}
std::int32_t separatorStyle(Object* o, Sel) { return static_cast<std::int32_t>(T(o)->m_separatorStyle); }
void setSeparatorStyle(Object* o, Sel, std::int32_t style)
{
    // 0 means None and any other value SingleLine; the current colour is then re-applied so shown
    // cells follow the new style.
    T(o)->m_separatorStyle = style == 0 ? TableViewCellSeparatorStyle::None : TableViewCellSeparatorStyle::SingleLine;
    setSeparatorColor(o, {}, T(o)->m_separatorColor.get());
}

void layoutSubviews(Object* o, Sel)
{
    // Drains the cells and paths that the data source and delegate autorelease during the pass.
    runtime::AutoreleasePool pool; // the data source's autoreleased cells and paths
    // Keeps the list alive while data source and delegate callbacks run, in case one of them
    // releases it.
    Ref<TableView> protect(T(o));
    // Geometry must be loaded before rows and supplements are placed; supplements come after rows
    // so they are added above the cells.
    T(o)->load();
    T(o)->layoutRows();
    T(o)->layoutSupplements();
}

// Forces the class to be registered during this file's static initialization.
[[maybe_unused]] const bool g_registered = tableViewClass() != nullptr;

} // namespace

// Defined in TableViewTouches.cpp.
void registerTableTouchMethods(runtime::ClassBuilder&);

runtime::Class* tableViewClass()
{
    static runtime::Class* cls = [] {
        // The superclass must exist before the builder names "UIScrollView".
        scrollViewClass();
        runtime::ClassBuilder b("UITableView", "UIScrollView");
        b.instancesOf<TableView>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("initWithFrame:style:", &initWithFrameStyle)
                                     .method("style", &style)
                                     .method("dataSource", &dataSource)
                                     .method("setDataSource:", &setDataSource)
                                     .method("reloadData", &reloadData)
                                     .method("dequeueReusableCellWithIdentifier:", &dequeue)
                                     .method("cellForRowAtIndexPath:", &cellForRow)
                                     .method("indexPathForCell:", &indexPathForCell)
                                     .method("indexPathForRowAtPoint:", &indexPathForRowAtPoint)
                                     .method("visibleCells", &visibleCells)
                                     .method("numberOfSections", &numberOfSections)
                                     .method("numberOfRowsInSection:", &numberOfRows)
                                     .method("rowHeight", &getHeight<&TableView::m_rowHeight>)
                                     .method("setRowHeight:", &setHeight<&TableView::m_rowHeight>)
                                     .method("sectionHeaderHeight", &getHeight<&TableView::m_sectionHeaderHeight>)
                                     .method("setSectionHeaderHeight:", &setHeight<&TableView::m_sectionHeaderHeight>)
                                     .method("sectionFooterHeight", &getHeight<&TableView::m_sectionFooterHeight>)
                                     .method("setSectionFooterHeight:", &setHeight<&TableView::m_sectionFooterHeight>)
                                     .method("separatorColor", &separatorColor)
                                     .method("setSeparatorColor:", &setSeparatorColor)
                                     .method("separatorStyle", &separatorStyle)
                                     .method("setSeparatorStyle:", &setSeparatorStyle)
                                     .method("layoutSubviews", &layoutSubviews);
        // The touch methods join the same builder, so they are on the class before it is
        // registered.
        registerTableTouchMethods(b);
        return b.registerClass();
    }();
    return cls;
}

// Stops a pending highlight timer so it cannot fire on a list being destroyed.
TableView::~TableView() { cancelHighlightTimer(); }

Ref<TableView> TableView::make(Rect frame, TableViewStyle style)
{
    Ref<Object> fresh = runtime::alloc(tableViewClass());
    // Initialised through "initWithFrame:style:", so the style is set and the list's initWithFrame
    // runs as for a list made from outside.
    Object* made = runtime::send<Object*>(fresh.get(), sels().initWithFrameStyle, frame, static_cast<std::int32_t>(style));
    return Ref<TableView>(T(made));
}

// These wrappers send the registered selectors rather than touching the fields, so they run the
// same code as messages sent from outside.
Object* TableView::dataSource() const { return runtime::send<Object*>(this, sels().dataSource); }
void TableView::setDataSource(Object* source) { runtime::send<void>(this, sels().setDataSource, source); }
void TableView::reloadData() { runtime::send<void>(this, sels().reloadData); }
Color* TableView::separatorColor() const { return static_cast<Color*>(runtime::send<Object*>(this, sels().separatorColor)); }
void TableView::setSeparatorColor(Color* c) { runtime::send<void>(this, sels().setSeparatorColor, c); }

TableViewCell* TableView::cellForRow(std::int32_t section, std::int32_t row)
{
    // Laid out first so the answer matches what will be on screen.
    layoutIfNeeded();
    for (const ShownCell& shown : m_shown)
        if (shown.at == RowAddress { section, row })
            return shown.cell.get();
    return nullptr;
}

std::vector<TableViewCell*> TableView::visibleCells()
{
    layoutIfNeeded();
    std::vector<TableViewCell*> out;
    for (const ShownCell& shown : m_shown)
        out.push_back(shown.cell.get());
    return out;
}

// Every section's geometry from the data source and delegate, top to bottom.
void TableView::load()
{
    // m_loaded is set before any callback, so a layout triggered from inside one does not load
    // again.
    if (m_loaded)
        return;
    m_loaded = true;
    runtime::AutoreleasePool pool;
    const TableViewSelectors& s = sels();
    Ref<Object> source = m_dataSource.strong();
    Ref<Object> delegate = scrollState().delegate.strong();
    // With no answer there is one section; a negative count gives none, since the loop does not
    // run. E.g. one section titled "A", two rows, no delegate: header 0–22, rows ending at 66 and
    // 110, no footer, content height 110.
    std::int32_t count = answers(source, s.sectionsIn) ? runtime::send<std::int32_t>(source.get(), s.sectionsIn, this) : 1;
    m_sections.assign(std::size_t(std::max(0, count)), Section {});
    Float y = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        Section& section = m_sections[std::size_t(i)];
        if (answers(source, s.titleForHeader))
            section.headerTitle = runtime::send<std::string>(source.get(), s.titleForHeader, this, i);
        if (answers(source, s.titleForFooter))
            section.footerTitle = runtime::send<std::string>(source.get(), s.titleForFooter, this, i);
        section.top = y;
        // A delegate's answer overrides the title rule, even for a section without a title. The
        // raw value is stored, but only a positive height moves y.
        section.headerHeight = answers(delegate, s.heightForHeader) ? runtime::send<Float>(delegate.get(), s.heightForHeader, this, i)
                                                                    : (section.headerTitle.empty() ? 0 : m_sectionHeaderHeight);
        y += std::max<Float>(0, section.headerHeight);
        section.rowsTop = y;
        // A data source that does not answer gives the section no rows.
        std::int32_t rows = answers(source, s.rowsIn) ? runtime::send<std::int32_t>(source.get(), s.rowsIn, this, i) : 0;
        section.rowBottoms.reserve(std::size_t(std::max(0, rows)));
        const bool askHeight = answers(delegate, s.heightForRow);
        for (std::int32_t r = 0; r < rows; ++r) {
            // The delegate is asked once per row with a fresh autoreleased path, released when the
            // pool at 333 drains.
            Float h = askHeight ? runtime::send<Float>(delegate.get(), s.heightForRow, this, pathObject({ i, r })) : m_rowHeight;
            y += std::max<Float>(0, h);
            section.rowBottoms.push_back(y);
        }
        section.footerHeight = answers(delegate, s.heightForFooter) ? runtime::send<Float>(delegate.get(), s.heightForFooter, this, i)
                                                                    : (section.footerTitle.empty() ? 0 : m_sectionFooterHeight);
        y += std::max<Float>(0, section.footerHeight);
        section.bottom = y;
    }
    // The content is as wide as the list; only its height comes from the sections.
    setContentSize(Size { bounds().size.width, y });
}

Rect TableView::rowRect(RowAddress at) const
{
    // The address must be in range; nothing here checks it.
    const Section& section = m_sections[std::size_t(at.section)];
    // Row 0 starts at rowsTop, every other row at the previous row's bottom: with rowsTop 22 and
    // bottoms {66, 110}, row 1 is y 66, height 44.
    Float top = at.row == 0 ? section.rowsTop : section.rowBottoms[std::size_t(at.row) - 1];
    return quartz::makeRect(0, top, bounds().size.width, section.rowBottoms[std::size_t(at.row)] - top);
}

std::optional<TableView::RowAddress> TableView::rowAt(Point p) const
{
    // The point is in content coordinates; anything left or right of the list gives no row.
    if (p.x < 0 || p.x >= bounds().size.width)
        return std::nullopt;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        // Points on headers, footers or sections without rows fall through to the next section.
        if (p.y < section.rowsTop || section.rowBottoms.empty() || p.y >= section.rowBottoms.back())
            continue;
        // upper_bound finds the first bottom above y, so a point on a boundary belongs to the row
        // below: y 66 with bottoms {66, 110} gives row 1. Zero-height rows are never chosen.
        auto it = std::upper_bound(section.rowBottoms.begin(), section.rowBottoms.end(), p.y);
        return RowAddress { std::int32_t(i), std::int32_t(it - section.rowBottoms.begin()) };
    }
    return std::nullopt;
}

// Cells for exactly the rows that meet the visible part of the content; the others go back to
// their reuse queues.
void TableView::layoutRows()
{
    // The bounds' origin is the scroll offset, so this is the visible part of the content.
    const Rect visible = bounds();
    const Float top = visible.origin.y, bottom = top + visible.size.height;
    std::vector<RowAddress> wanted;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        if (section.rowBottoms.empty() || section.rowBottoms.back() <= top || section.rowsTop >= bottom)
            continue;
        // The first row whose bottom lies below the top edge; rows wholly above are skipped.
        auto first = std::upper_bound(section.rowBottoms.begin(), section.rowBottoms.end(), top);
        for (auto it = first; it != section.rowBottoms.end(); ++it) {
            std::int32_t row = std::int32_t(it - section.rowBottoms.begin());
            Float rowTop = row == 0 ? section.rowsTop : *(it - 1);
            if (rowTop >= bottom)
                break;
            if (*it > rowTop) // rows of no height are never on screen
                wanted.push_back({ std::int32_t(i), row });
        }
    }
    // wanted is built in section-then-row order, so it is sorted, as binary_search and the merge
    // below need; m_shown is rebuilt in the same order, so kept is sorted too.
    std::vector<ShownCell> kept;
    for (ShownCell& shown : m_shown) {
        if (std::binary_search(wanted.begin(), wanted.end(), shown.at)) {
            kept.push_back(std::move(shown));
            continue;
        }
        // A highlighted cell is unhighlighted, without animation, before it leaves, so it does not
        // come back highlighted on another row.
        if (m_highlighted == shown.at)
            shown.cell->setHighlighted(false, false);
        shown.cell->removeFromSuperview();
        std::string identifier = runtime::send<std::string>(shown.cell.get(), sels().reuseIdentifier);
        if (!identifier.empty())
            m_reuse[identifier].push_back(std::move(shown.cell));
    }
    m_shown.clear();
    Color* line = m_separatorStyle == TableViewCellSeparatorStyle::None ? nullptr : m_separatorColor.get();
    Ref<Object> source = m_dataSource.strong();
    Ref<Object> delegate = scrollState().delegate.strong();
    std::size_t k = 0;
    for (RowAddress at : wanted) {
        // A merge walk over two ascending lists: k only moves forward.
        while (k < kept.size() && kept[k].at < at)
            ++k;
        Ref<TableViewCell> cell;
        bool fresh = false;
        if (k < kept.size() && kept[k].at == at) {
            cell = kept[k].cell;
        } else {
            // With no data source no cell is asked for; "tableView:cellForRowAtIndexPath:" is sent
            // without checking that it is answered.
            Object* made = source ? runtime::send<Object*>(source.get(), sels().cellFor, this, pathObject(at)) : nullptr;
            if (!made || !runtime::isKindOfClass(made, tableViewCellClass()))
                continue; // a data source that gives no cell leaves the row empty
            cell = static_cast<TableViewCell*>(made);
            cell->setSeparatorColor(line);
            // A row still highlighted keeps its look when its cell is made again after scrolling
            // back.
            cell->setHighlighted(m_highlighted == at, false);
            // Index 0 puts cells below every other subview, keeping headers and footers on top.
            insertSubviewAt(cell.get(), 0);
            fresh = true;
        }
        // Kept cells are framed again too, since the width or row heights may have changed.
        cell->setFrame(rowRect(at));
        // Told after the cell has its row's frame, so the delegate sees it as it will be shown.
        if (fresh && answers(delegate, sels().willDisplayCell))
            runtime::send(delegate.get(), sels().willDisplayCell, static_cast<Object*>(this), static_cast<Object*>(cell.get()), pathObject(at));
        m_shown.push_back({ at, cell });
    }
}

// Headers and footers that meet the visible part; in the plain style a header stays at the top of
// the list while the rest of its section is under it:
//   header y = max(section top, min(offset y, section bottom - header height))
void TableView::layoutSupplements()
{
    const Rect visible = bounds();
    const Float top = visible.origin.y, bottom = top + visible.size.height, width = visible.size.width;
    std::vector<Supplement> kept;
    // The old supplements move into kept; each one reused is taken out, and those left are removed
    // at the end. E.g. section 0–110, header 22, offset 50: y = max(0, min(50, 88)) = 50; at
    // offset 100 it is 88, pushed up by the section's end.
    kept.swap(m_supplements);
    Ref<Object> delegate = scrollState().delegate.strong();
    const TableViewSelectors& s = sels();
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        for (bool header : { true, false }) {
            Float height = header ? section.headerHeight : section.footerHeight;
            // A zero or negative height gets no view, and the delegate is not asked for one.
            if (height <= 0)
                continue;
            Float y = header ? section.top : section.bottom - height;
            if (header && m_style == TableViewStyle::Plain)
                y = std::max(section.top, std::min(top, section.bottom - height));
            // An off-screen supplement is not made; if it was shown, it stays in kept and is
            // removed below.
            if (y + height <= top || y >= bottom)
                continue;
            Ref<View> view;
            auto old = std::find_if(kept.begin(), kept.end(), [&](const Supplement& k) { return k.section == std::int32_t(i) && k.header == header; });
            if (old != kept.end()) {
                view = old->view;
                // Nulling marks the view as taken, so the cleanup loop leaves it in place.
                old->view = nullptr;
            } else {
                Sel ask = header ? s.viewForHeader : s.viewForFooter;
                if (answers(delegate, ask))
                    view = static_cast<View*>(runtime::send<Object*>(delegate.get(), ask, this, std::int32_t(i)));
                else if (const std::string& title = header ? section.headerTitle : section.footerTitle; !title.empty())
                    view = titleView(title, width, height);
                if (!view || !runtime::isKindOfClass(view.get(), viewClass()))
                    continue;
            }
            view->setFrame(quartz::makeRect(0, y, width, height));
            // Added on every pass, which also keeps it above cells inserted at index 0.
            addSubview(view.get()); // above the cells
            m_supplements.push_back({ std::int32_t(i), header, view });
        }
    }
    // Views whose supplement scrolled off, or whose section no longer exists, leave the list.
    for (Supplement& gone : kept)
        if (gone.view)
            gone.view->removeFromSuperview();
}

} // namespace uikit
