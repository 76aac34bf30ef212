#pragma once
// The Settings application's row cells: "PSTableCell" (UITableViewCell) shows a row's title and,
// where it has one, the value or check mark; "PSControlTableCell" (PSTableCell) holds a control
// that edits the row's value: "PSSwitchTableCell" a switch at the right, "PSSliderTableCell" a
// slider across the row with, for a row whose "showValue" is set, a label of the value as a
// subview of the slider. "PSEditableTableCell" (PSTableCell) a text field after the title.
//
// A change made with a control goes straight to the row's setter on its target with the row
// ("setPreferenceValue:specifier:" for the standard rows): Booleans from the switch, reals from the
// slider (each change while the finger moves), text from the field when editing ends. The cell then
// shows what the row's getter answers, so a refused change springs back.
//
// Registered (exact C++ types):
//   "initWithStyle:reuseIdentifier:specifier:" Object*(std::int32_t, std::string, Object*)
//   "specifier" / "setSpecifier:" Object*   "refreshCellContentsWithSpecifier:" void(Object*)
//   "control" Object*() (PSControlTableCell; nothing in the others)
//   "layoutSubviews" void(): the stock layout of the control:
//
//      slider cell, W wide:  10 |[value]-----------o--------| 60     the slider from x = 10,
//                                 ^ label at the slider's left       W - 70 wide; its value label
//                                                                    (kValueLabelWidth) at x = 0
//      switch cell: the switch at the right end, 10 from the edge, centred vertically.
//
// Ownership: a cell holds its row weakly (the page owns its rows) and owns its control.

#include "platform/preferences/Specifier.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TableViewCell.h"

namespace preferences {

inline constexpr uikit::Float kValueLabelWidth = 30;
inline constexpr uikit::Float kSliderRightRoom = 60; // beside the slider, where a value may show
inline constexpr uikit::Float kCellInset = 10;
inline constexpr uikit::Float kTitlePointSize = 17;

class TableCell : public uikit::TableViewCell {
public:
    Specifier* specifier() const { return m_specifier.get(); }
    // The cell's view of the row's value, as the row's getter answers it now.
    void refresh();

    runtime::WeakRef<Specifier> m_specifier;
    runtime::Ref<uikit::View> m_control;    // the switch, slider or text field
    runtime::Ref<uikit::Label> m_valueLabel; // a slider's value, when shown
};

// The row's value as its getter answers it (nothing without a getter or target).
foundation::Value rowValue(Specifier*);
// Sends the row's setter to its target with the value and the row.
void setRowValue(Specifier*, const foundation::Value&);
// What a slider stores: its value to four decimals. A thumb's place is worth no more than a point of
// its travel, and so a value lands as the label shows it (25, not 24.999998).
double sliderValue(double);
// A slider's value as the label beside it shows it: at most two decimals, no trailing zeros.
std::string sliderValueText(double);

// A cell for a row of a list page: the class and style its kind takes, filled from the row.
runtime::Ref<TableCell> makeCell(Specifier*, const std::string& reuseIdentifier);

runtime::Class* tableCellClass();        // "PSTableCell"
runtime::Class* controlTableCellClass(); // "PSControlTableCell"

} // namespace preferences
