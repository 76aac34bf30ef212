#pragma once
// The objects behind the lock screen's notification list, shared by the files that implement it
// (internal to host/lockscreen; the rest of the host goes through Bulletins.h).
//
//   SBAwayBulletinListController ── owns ──> listItems (newest first), _observer (BBObserver)
//        │ owns the list view:
//        v
//   SBAwayBulletinListView (between the top bar and the slider bar)
//     ├─ bulletin container (UIView) ─> wrapper (UIView) ─> SBAwayBulletinFloatingCell ─> content view
//     └─ SBAwayBulletinTableView (clips; bounds origin y = content offset) ─> a content view a row
//
// An item is an application's ("SBAwayBulletinListItem", "bulletins": its BBBulletin objects) or a
// system alert ("SBAwaySystemAlertItem", "currentAlert": its SBAlertItem). Each item has one cell
// content view ("SBBulletinCellContentView"), made once when it arrives: it sits in the floating
// cell while its item floats, else in a row of the table.

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/View.h"
#include <string>
#include <vector>

namespace host {

using ObjectList = std::vector<runtime::Ref<runtime::Object>>;

// "BBBulletin": "sectionID" (the application's bundle identifier), "title", "message" std::string().
// Texts are kept as valid UTF-8 (invalid sequences replaced when posted).
class Bulletin : public runtime::Object {
public:
    std::string sectionID, title, message;
};

// What every list item has: the row that shows it, and the controller it belongs to (weak: the
// controller owns its items).
class BulletinListItem : public runtime::Object {
public:
    runtime::Ref<uikit::View> contentView;
    runtime::WeakRef<runtime::Object> controller;
    ObjectList bulletins; // application items; system alert items keep none
};

class SystemAlertItem : public BulletinListItem {
public:
    runtime::Ref<runtime::Object> alert; // "currentAlert"
};

// "SBAlertItem": the system alert a system alert item shows; "message" std::string(), "dismiss" void().
class SystemAlert : public runtime::Object {
public:
    std::string message;
    runtime::WeakRef<runtime::Object> item;
};

class BulletinListController : public runtime::Object {
public:
    runtime::Ref<uikit::View> view;      // the SBAwayBulletinListView
    runtime::Ref<uikit::View> table;     // the SBAwayBulletinTableView inside it
    runtime::Ref<uikit::View> container; // the bulletin container: container -> wrapper -> floating cell
    runtime::Ref<uikit::View> floatingCell;
    ObjectList items;                    // newest first, as the list shows them top to bottom
    runtime::WeakRef<runtime::Object> floatingItem;
    runtime::Ref<runtime::Object> observer; // "_observer": the bulletin board's observer
    runtime::Ref<runtime::Object> unlockActionContext;
    quartz::Rect stockFrame;             // where the stock lock screen puts the list

    // Takes the item off the lock screen (out of the list, out of the floating cell); hides the
    // list when it was the last one.
    void removeItem(runtime::Object* item);
    // Shows the list (frame, hidden, alpha through the runtime, so replacements see them) when it
    // has items, else hides it; then places the floating cell and the rows.
    void refresh();
};

// The list's table: rows of kBulletinRowHeight scrolled by a finger when scrolling is enabled and
// the rows are taller than the table.
class BulletinTable : public uikit::View {
public:
    bool scrollingEnabled = true;
    bool tracking = false;
    quartz::Float startFingerY = 0, startOffset = 0;

    quartz::Float contentHeight() const;
    quartz::Float contentOffset() const { return bounds().origin.y; }
    // Clamped to the content: from 0 to the content's bottom at the table's bottom.
    void setContentOffset(quartz::Float);
    // A touch of the table's own or of one of its rows: a drag scrolls the rows vertically.
    void scrollWithTouch(runtime::Object* touches, bool began);
};

// BulletinItems.cpp
void registerBulletinItemClasses();
runtime::Ref<runtime::Object> makeApplicationItem(runtime::Object* controller, runtime::Ref<runtime::Object> bulletin);
runtime::Ref<runtime::Object> makeBulletin(const std::string& app, const std::string& title, const std::string& message);
runtime::Ref<runtime::Object> makeSystemAlertItem(runtime::Object* controller, const std::string& text);
bool isSystemAlertItem(runtime::Object* item);
const Bulletin* firstBulletin(runtime::Object* item); // nothing for a system alert item or an empty one
std::string alertText(runtime::Object* item);         // "" for an application item

// BulletinCell.cpp: a content view made through "_initForLayoutStyle:" and filled for the item.
void registerBulletinCellClass();
runtime::Ref<uikit::View> makeCellContentView(runtime::Object* item, quartz::Float width);
// The text as it fits in `lines` lines of `width` points: wrapped, the last line ending in an
// ellipsis when the text goes on; invalid UTF-8 already replaced.
std::vector<std::string> fittedLines(const std::string& text, const uikit::Font&, quartz::Float width, std::size_t lines);

// BulletinTable.cpp: the list view, the table and the floating cell classes.
void registerBulletinViewClasses();

} // namespace host
