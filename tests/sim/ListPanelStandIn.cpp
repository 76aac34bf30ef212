// A stand-in for a side panel, loaded into the simulated SpringBoard with `ombrel run --library`:
// a list of people over the left of the lock window, whose rows open an action sheet whose
// buttons dial or open a message sheet, as the contacts panel does. It lets the scenario lines
// for lists and sheets be tried through the command without the system's own panels.
//
// Rows: "Person-N", 60 points high, 40 of them, in a 220-point-wide list at (0, 20), tag 7001.
// Rows 5 to 7 carry accessories for the dump: a check mark, a switch turned on (tag 7002), a text
// field holding "typed" (tag 7003).
// The sheet of row N: title "Person-N", buttons "Call 555-N" (destructive), "Text 555-N", "Call
// and unlock 555-N", "Cancel".
//
// Faults on purpose, for the invariants' tests: "Call and unlock" dials and then finishes the lock
// screen's way out itself, with no unlock asked for; and the library's state reports the list as
// the left panel standing open, as a panel that never parks would.

#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/MessageUI.h"
#include "platform/services/Telephony.h"
#include "platform/uikit/ActionSheet.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TextField.h"

namespace {

using namespace uikit;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

constexpr std::int32_t kRows = 40;
constexpr std::int32_t kListTag = 7001;

struct Panel : Object {
    Ref<TableView> list;
    Ref<ViewController> container;
    Ref<View> cover;
};

Panel* P(Object* o) { return static_cast<Panel*>(o); }

std::int32_t rows(Object*, Sel, Object*, std::int32_t) { return kRows; }
Float rowHeight(Object*, Sel, Object*, Object*) { return 60; }
Object* cell(Object*, Sel, Object* table, Object* path)
{
    auto* made = static_cast<TableViewCell*>(runtime::send<Object*>(table, Sel("dequeueReusableCellWithIdentifier:"), std::string("theCell")));
    if (!made)
        made = static_cast<TableViewCell*>(runtime::autorelease(TableViewCell::make(TableViewCellStyle::Default, "theCell").leak()));
    const std::int32_t row = static_cast<IndexPath*>(path)->row;
    made->textLabel()->setText("Person-" + std::to_string(row));
    made->setAccessoryType(row == 5 ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
    Ref<View> accessory;
    if (row == 6) {
        Ref<Switch> on = Switch::make({ 0, 0 });
        on->setOn(true);
        accessory = on;
    } else if (row == 7) {
        Ref<TextField> field = TextField::make(quartz::makeRect(0, 0, 60, 30));
        field->setText("typed");
        accessory = field;
    }
    if (accessory)
        accessory->setTag(7000 + row - 4);
    made->setAccessoryView(accessory.get());
    return made;
}
void select(Object* o, Sel, Object*, Object* path)
{
    std::string n = std::to_string(static_cast<IndexPath*>(path)->row);
    Ref<ActionSheet> sheet = ActionSheet::make("Person-" + n, o, "", "Call 555-" + n, {});
    sheet->addButton("Text 555-" + n);
    sheet->addButton("Call and unlock 555-" + n);
    runtime::send<void>(sheet.get(), Sel("setCancelButtonIndex:"), sheet->addButton("Cancel"));
    sheet->showInView(P(o)->list->window());
}
void clicked(Object* o, Sel, Object* sheet, std::int32_t index)
{
    std::string title = static_cast<ActionSheet*>(sheet)->buttonTitles()[std::size_t(index)];
    std::string number = title.substr(title.rfind(' ') + 1);
    if (title.starts_with("Call "))
        services::CTCallDial(number);
    if (title.starts_with("Call and unlock ")) {
        Object* away = runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), Sel("sharedAwayController"));
        runtime::send<void>(away, Sel("_awayViewFinishedAnimatingOut:"), static_cast<Object*>(nullptr));
    }
    if (!title.starts_with("Text "))
        return;
    Panel* panel = P(o);
    panel->container = ViewController::make();
    panel->cover = View::make(panel->list->window()->bounds());
    panel->list->window()->addSubview(panel->cover.get());
    panel->container->setView(panel->cover.get());
    Ref<services::ComposeViewController> compose = services::ComposeViewController::make(services::ComposeKind::Message);
    runtime::send<void>(compose.get(), Sel("setRecipients:"), std::vector<std::string> { number });
    runtime::send<void>(compose.get(), Sel("setMessageComposeDelegate:"), o);
    panel->container->present(compose.get(), true);
}
void finished(Object* o, Sel, Object* compose, std::int32_t)
{
    Ref<Panel> panel(P(o));
    static_cast<ViewController*>(compose)->dismiss(true, [panel] {
        panel->cover->removeFromSuperview();
        panel->cover = nullptr;
        panel->container = nullptr;
    });
}

// Lives as long as the process, as a side panel kept by the lock screen would for its life.
Panel* g_panel = nullptr;

void showPanel()
{
    runtime::AutoreleasePool pool;
    for (const Ref<Window>& window : Application::shared().windows()) {
        if (window->className() != "SBAlertWindow")
            continue;
        Ref<Object> made = runtime::alloc(runtime::lookUpClass("StandInListPanel"));
        g_panel = P(made.leak());
        g_panel->list = TableView::make(quartz::makeRect(0, 20, 220, 440));
        g_panel->list->setTag(kListTag);
        g_panel->list->scrollState().alwaysBounceVertical = true;
        g_panel->list->scrollState().delaysContentTouches = false;
        g_panel->list->setDataSource(g_panel);
        g_panel->list->setDelegate(g_panel);
        window->addSubview(g_panel->list.get());
        return;
    }
}

[[maybe_unused]] const bool g_loaded = [] {
    runtime::ClassBuilder("StandInListPanel", "NSObject")
        .instancesOf<Panel>()
        .method("tableView:numberOfRowsInSection:", &rows)
        .method("tableView:heightForRowAtIndexPath:", &rowHeight)
        .method("tableView:cellForRowAtIndexPath:", &cell)
        .method("tableView:didSelectRowAtIndexPath:", &select)
        .method("actionSheet:clickedButtonAtIndex:", &clicked)
        .method("messageComposeViewController:didFinishWithResult:", &finished)
        .registerClass();
    // The lock screen comes up after the library loads: the panel goes in at the first turn.
    RunLoop::main().performAfterDelay(0, &showPanel);
    return true;
}();

} // namespace

extern "C" __attribute__((visibility("default"))) const char* ombrelStateJSON()
{
    return R"({"sideViews": {"width": 320, "left": {"class": "UITableView", "frame": [0, 20, 220, 440]}, "right": null}})";
}
