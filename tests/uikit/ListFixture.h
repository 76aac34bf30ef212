#pragma once
// A list on screen in a window, with a data source and delegate registered in the runtime as a
// plug-in's would be: rows per section, optional headers, and a log of what the list told it.

#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/Window.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace listtest {

using namespace uikit;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

// Instance data of the registered classes; rows has one entry per section, so the default is one
// section of 100 rows.
struct Source : Object {
    std::vector<std::int32_t> rows { 100 };
    Float rowHeight = 60;
    Float headerHeight = 0; // with headers: each section's header height
    int cellsAsked = 0;     // tableView:cellForRowAtIndexPath:
    int cellsMade = 0;      // of those, cells made new (none to reuse)
    std::vector<std::string> log;
};

// Only valid on instances of a class built with instancesOf<Source>, as all three registered here
// are.
inline Source* S(Object* o) { return static_cast<Source*>(o); }
// Writes a path as "section.row", so section 1, row 4 gives "1.4".
inline std::string at(Object* path)
{
    auto* p = static_cast<IndexPath*>(path);
    return std::to_string(p->section) + "." + std::to_string(p->row);
}

inline std::int32_t sections(Object* o, Sel, Object*) { return std::int32_t(S(o)->rows.size()); }
// Answers the row count of the asked section straight from rows.
inline std::int32_t rowsIn(Object* o, Sel, Object*, std::int32_t s) { return S(o)->rows[std::size_t(s)]; }
// Counts every request, and counts a cell as made only when the list had none to dequeue under
// "theCell", so cellsAsked minus cellsMade is the number reused.
inline Object* cellFor(Object* o, Sel, Object* table, Object* path)
{
    ++S(o)->cellsAsked;
    static const Sel dequeue("dequeueReusableCellWithIdentifier:");
    auto* cell = static_cast<TableViewCell*>(runtime::send<Object*>(table, dequeue, std::string("theCell")));
    if (!cell) {
        ++S(o)->cellsMade;
        // leak hands the new cell's reference from the Ref to the autorelease pool, so the cell
        // outlives this function long enough to reach the list.
        cell = static_cast<TableViewCell*>(runtime::autorelease(TableViewCell::make(TableViewCellStyle::Default, "theCell").leak()));
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    }
    // Set on every call, reused or new, so a recycled cell shows its new row's text.
    cell->textLabel()->setText("row " + at(path));
    return cell;
}
inline Float heightFor(Object* o, Sel, Object*, Object*) { return S(o)->rowHeight; }
inline Float headerHeight(Object* o, Sel, Object*, std::int32_t) { return S(o)->headerHeight; }
// The header is as wide as the 220-point list and as high as headerHeight; tag 1000 plus the
// section lets a test find section 1's header as tag 1001.
inline Object* headerView(Object* o, Sel, Object*, std::int32_t s)
{
    Ref<View> v = View::make(quartz::makeRect(0, 0, 220, S(o)->headerHeight));
    v->setTag(1000 + s);
    return runtime::autorelease(v.leak());
}
// Drops "tableView:did" and cuts the rest at "Row", so a selection at section 0, row 3 is logged
// as "Select 0.3", and the highlight calls as "Highlight 0.3" and "Unhighlight 0.3".
inline void logRow(Object* o, Sel cmd, Object*, Object* path)
{
    std::string name = cmd.name().substr(std::string("tableView:did").size());
    S(o)->log.push_back(name.substr(0, name.find("Row")) + " " + at(path));
}
inline void willDrag(Object* o, Sel, Object*) { S(o)->log.push_back("willBeginDragging"); }
// Only section 0 has a title; every other section gets an empty string.
inline std::string title(Object*, Sel, Object*, std::int32_t s) { return s == 0 ? "Favorites" : ""; }

inline void registerSources()
{
    runtime::ClassBuilder("TestListSource", "NSObject")
        .instancesOf<Source>()
        .method("numberOfSectionsInTableView:", &sections)
        .method("tableView:numberOfRowsInSection:", &rowsIn)
        .method("tableView:cellForRowAtIndexPath:", &cellFor)
        .method("tableView:heightForRowAtIndexPath:", &heightFor)
        .method("tableView:didHighlightRowAtIndexPath:", &logRow)
        .method("tableView:didUnhighlightRowAtIndexPath:", &logRow)
        .method("tableView:didSelectRowAtIndexPath:", &logRow)
        .method("scrollViewWillBeginDragging:", &willDrag)
        .registerClass();
    // The subclasses keep every method of TestListSource and add header ones, so a test chooses
    // the behaviour by class name alone.
    runtime::ClassBuilder("TestListSourceWithHeaders", "TestListSource")
        .method("tableView:heightForHeaderInSection:", &headerHeight)
        .method("tableView:viewForHeaderInSection:", &headerView)
        .registerClass();
    runtime::ClassBuilder("TestListSourceWithTitles", "TestListSource")
        .method("tableView:titleForHeaderInSection:", &title)
        .registerClass();
}

// A 220x440 list at (0, 20) of a 320x480 window, as the side panels lie.
struct ListFixture : ::testing::Test {
    void SetUp() override
    {
        registerSources();
        window = Window::make(quartz::makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override { window->setHidden(true); }

    // Touches reach the cells undelayed unless a test asks for delays, and vertical bounce lets
    // the list be dragged even when its rows fit; the layout at the end makes the visible cells
    // before the test looks.
    void makeList(const char* sourceClass = "TestListSource", bool delays = false)
    {
        source = runtime::alloc(runtime::lookUpClass(sourceClass));
        list = TableView::make(quartz::makeRect(0, 20, 220, 440));
        list->scrollState().delaysContentTouches = delays;
        list->scrollState().alwaysBounceVertical = true;
        list->setDataSource(source.get());
        list->setDelegate(source.get());
        window->addSubview(list.get());
        Application::shared().layoutIfNeeded();
    }
    Source& src() { return *S(source.get()); }
    void touch(TouchPhase phase, Float x, Float y)
    {
        // Each touch gets its own pool, so cells and header views autoreleased while it is handled
        // are let go once it is done.
        runtime::AutoreleasePool pool;
        Application::shared().sendTouch(phase, { x, y });
    }
    // The titles in visibleCells order, such as "row 0.0", "row 0.1".
    std::vector<std::string> visibleTexts()
    {
        std::vector<std::string> out;
        for (TableViewCell* cell : list->visibleCells())
            out.push_back(cell->textLabel()->text());
        return out;
    }

    Ref<Window> window;
    Ref<Object> source;
    Ref<TableView> list;
};

} // namespace listtest
