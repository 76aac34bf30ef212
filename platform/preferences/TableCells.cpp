/*
 * Builds the table cells for Settings rows and ties them to their Specifier. makeCell picks a
 * registered class and style from the row's kind and sends
 * "initWithStyle:reuseIdentifier:specifier:", which runs the table cell initialiser, stores the
 * row, creates any switch, slider or text field and calls refresh. refresh reads the value through
 * rowValue and sets the title, accessory, detail text and control state for the kind. When a
 * control changes, controlChanged stores its value through setRowValue and refreshes again, so the
 * cell shows what the target now answers. The cell classes are registered once, with layout
 * methods that place the controls.
 */
#include "platform/preferences/TableCells.h"
#include "platform/foundation/Format.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Slider.h"

#include <cmath>
#include <cstdio>

namespace preferences {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using uikit::Float;

namespace {

// The text field's control events (the phone's numbers).
constexpr std::uint32_t kEditingDidEnd = 1u << 18;
constexpr std::int32_t kAccessoryNone = 0, kAccessoryDisclosure = 1;
constexpr std::int32_t kKeyboardNumbersAndPunctuation = 2;
// The switch is made at this size, and its layout keeps the same size.
constexpr Float kSwitchWidth = 79, kSwitchHeight = 27;

// Built once per process and reached through sels().
struct Selectors {
    Sel initWithStyle { "initWithStyle:reuseIdentifier:" };
    Sel initWithStyleSpecifier { "initWithStyle:reuseIdentifier:specifier:" };
    Sel setSpecifier { "setSpecifier:" }, refreshContents { "refreshCellContentsWithSpecifier:" };
    Sel layoutSubviews { "layoutSubviews" }, controlChanged { "controlChanged:" };
    Sel setAccessoryType { "setAccessoryType:" };
    Sel addTarget { "addTarget:action:forControlEvents:" };
    Sel isOn { "isOn" }, setOn { "setOn:" };
    Sel text { "text" }, setText { "setText:" }, setPlaceholder { "setPlaceholder:" };
    Sel setKeyboardType { "setKeyboardType:" }, setTextAlignment { "setTextAlignment:" }, setFont { "setFont:" };
    Sel setSecureTextEntry { "setSecureTextEntry:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// The cast holds because these functions are bound only on PSTableCell and the classes registered
// under it, whose instances are TableCell.
TableCell* me(Object* self) { return static_cast<TableCell*>(self); }

// A null row matches no kind, so callers need not check the row first.
bool isKind(const Specifier* s, std::initializer_list<CellType> kinds)
{
    for (CellType k : kinds)
        if (s && s->cellType == k)
            return true;
    return false;
}

// s must not be null. Falls back when the property is missing, not a number or not finite; e.g. a
// missing "max" gives 1 for a slider.
double propertyNumber(const Specifier* s, const char* key, double otherwise)
{
    const Value* v = s->property(key);
    return v && v->isNumber() && std::isfinite(v->doubleValue()) ? v->doubleValue() : otherwise;
}

// Any value whose boolValue is true counts, and a missing key is false.
bool propertyFlag(const Specifier* s, const char* key)
{
    const Value* v = s->property(key);
    return v && v->boolValue();
}

// A value as a row shows it in words.
std::string shownText(const Value& v)
{
    // Strings show as they are and booleans as YES or NO. Numbers go through sliderValueText, so
    // 0.5 shows "0.5" and 3 shows "3". Any other value shows empty.
    if (const std::string* s = v.asString())
        return *s;
    if (v.kind() == Value::Kind::Boolean)
        return v.boolValue() ? "YES" : "NO";
    if (v.isNumber())
        return sliderValueText(v.doubleValue());
    return {};
}

// Sent only when the cell answers setAccessoryType:, so a cell class without it is left as it is.
void setAccessory(TableCell* cell, std::int32_t type)
{
    if (runtime::respondsToSelector(cell, sels().setAccessoryType))
        runtime::send(cell, sels().setAccessoryType, type);
}

// Creates the control for the kind, if it has one, with the cell as target for controlChanged:.
// Switches and sliders report value changes. Text fields report only the end of editing, so typing
// stores nothing until editing ends. The sizes given here are initial; layoutSubviews sets the
// final frames.
void makeControl(TableCell* cell)
{
    Specifier* s = cell->specifier();
    const Selectors& k = sels();
    if (isKind(s, { CellType::Switch })) {
        // Making a view by class name may give nothing. In that case no target is added and no
        // control is kept.
        cell->m_control = uikit::View::make("UISwitch", quartz::makeRect(0, 0, kSwitchWidth, kSwitchHeight));
        if (cell->m_control)
            runtime::send(cell->m_control.get(), k.addTarget, static_cast<Object*>(cell), k.controlChanged, uikit::UIControlEventValueChanged);
    } else if (isKind(s, { CellType::Slider })) {
        // min and max default to 0 and 1. Being continuous, the slider sends controlChanged: while
        // dragging, so each intermediate value is stored.
        Ref<uikit::Slider> slider = uikit::Slider::make(quartz::makeRect(0, 0, 200, 23));
        slider->setMinimumValue(Float(propertyNumber(s, "min", 0)));
        slider->setMaximumValue(Float(propertyNumber(s, "max", 1)));
        slider->setContinuous(true);
        runtime::send(slider.get(), k.addTarget, static_cast<Object*>(cell), k.controlChanged, uikit::UIControlEventValueChanged);
        // With showValue, a label sits inside the slider, and refresh fills it with
        // sliderValueText of the slider's value.
        if (propertyFlag(s, "showValue")) {
            cell->m_valueLabel = uikit::Label::make(quartz::makeRect(0, 0, kValueLabelWidth, 23));
            cell->m_valueLabel->setFont(uikit::Font::make("Helvetica-Bold", 15).get());
            cell->m_valueLabel->setTextAlignment(1);
            slider->addSubview(cell->m_valueLabel);
        }
        cell->m_control = slider;
    } else if (isKind(s, { CellType::EditText, CellType::SecureEditText })) {
        cell->m_control = uikit::View::make("UITextField", quartz::makeRect(0, 0, 150, 30));
        if (cell->m_control) {
            Object* field = cell->m_control.get();
            runtime::send(field, k.addTarget, static_cast<Object*>(cell), k.controlChanged, kEditingDidEnd);
            runtime::send(field, k.setTextAlignment, std::int32_t(2));
            if (const Value* p = s->property("placeholder"); p && p->asString())
                runtime::send(field, k.setPlaceholder, *p->asString());
            if (propertyFlag(s, "isNumeric"))
                runtime::send(field, k.setKeyboardType, kKeyboardNumbersAndPunctuation);
            // Secure entry is set only on the secure kind, and only if the field answers the
            // selector.
            if (s->cellType == CellType::SecureEditText && runtime::respondsToSelector(field, k.setSecureTextEntry))
                runtime::send(field, k.setSecureTextEntry, true);
        }
    }
    // Added to contentView, whose bounds the layout methods use to place it.
    if (cell->m_control)
        cell->contentView()->addSubview(cell->m_control);
}

// Runs the superclass initialiser through sendSuper from tableCellClass, then keeps the specifier
// only if it is a PSSpecifier. Any other object is not stored.
Object* initWithStyleSpecifier(Object* self, Sel, std::int32_t style, std::string reuse, Object* specifier)
{
    Object* made = runtime::sendSuper<Object*>(tableCellClass(), self, sels().initWithStyle, style, reuse);
    if (!made)
        return nullptr;
    if (specifier && runtime::isKindOfClass(specifier, specifierClass()))
        me(made)->m_specifier = static_cast<Specifier*>(specifier);
    // The Settings application's rows: titles in bold 17-point type.
    me(made)->textLabel()->setFont(uikit::Font::make("Helvetica-Bold", kTitlePointSize).get());
    // Must come after the row is stored, because the kind decides the control, and before refresh,
    // which sets the new control's state.
    makeControl(me(made));
    me(made)->refresh();
    return made;
}

Object* specifier(Object* self, Sel) { return me(self)->specifier(); }
// Anything that is not a PSSpecifier clears the row. Either way the cell refreshes.
void setSpecifier(Object* self, Sel, Object* specifier)
{
    me(self)->m_specifier = specifier && runtime::isKindOfClass(specifier, specifierClass()) ? static_cast<Specifier*>(specifier) : nullptr;
    me(self)->refresh();
}
void refreshContents(Object* self, Sel, Object*) { me(self)->refresh(); }
Object* controlOf(Object* self, Sel) { return me(self)->m_control.get(); }

// Holds the cell for the whole call, so it outlives whatever the setter does. Senders other than
// this cell's own control are ignored. The value type follows the kind: a Bool for a switch, a
// real rounded to four places for a slider (0.123456 becomes 0.1235), and the text for the
// text-field kinds. refresh then re-reads through the getter.
void controlChanged(Object* self, Sel, Object* sender)
{
    Ref<TableCell> cell(me(self));
    Specifier* s = cell->specifier();
    if (!s || sender != cell->m_control.get())
        return;
    const Selectors& k = sels();
    Value value;
    if (s->cellType == CellType::Switch)
        value = Value::boolean(runtime::send<bool>(sender, k.isOn));
    else if (s->cellType == CellType::Slider)
        value = Value::real(sliderValue(static_cast<uikit::Slider*>(sender)->value()));
    else
        value = Value::string(runtime::send<std::string>(sender, k.text));
    setRowValue(s, value);
    cell->refresh();
}

//   the stock layout; a slider's value label keeps the place it was given when the cell was made
void controlLayoutSubviews(Object* self, Sel cmd)
{
    // Runs the superclass layout first, then places the control in contentView bounds. A slider
    // starts at kCellInset, leaves kSliderRightRoom at the right and never gets a negative width;
    // it is 23 tall and centred. A switch sits against the right inset, centred; e.g. a 300x44
    // content gives y = (44 - 27) / 2 = 8.5.
    runtime::sendSuper(controlTableCellClass(), self, cmd);
    TableCell* cell = me(self);
    if (!cell->m_control)
        return;
    const quartz::Rect content = cell->contentView()->bounds();
    const Float w = content.size.width, h = content.size.height;
    const Specifier* s = cell->specifier();
    if (isKind(s, { CellType::Slider })) {
        cell->m_control->setFrame(quartz::makeRect(kCellInset, (h - 23) / 2, std::max<Float>(0, w - kCellInset - kSliderRightRoom), 23));
    } else if (isKind(s, { CellType::Switch })) {
        cell->m_control->setFrame(quartz::makeRect(w - kSwitchWidth - kCellInset, (h - kSwitchHeight) / 2, kSwitchWidth, kSwitchHeight));
    }
}

void editableLayoutSubviews(Object* self, Sel cmd)
{
    // Calls the superclass layout of PSEditableTableCell, looked up by name. The field then runs
    // from 45% of the width to the right inset, 30 tall and centred; e.g. a width of 300 gives x
    // 135 and width 165 - kCellInset.
    runtime::sendSuper(runtime::lookUpClass("PSEditableTableCell"), self, cmd);
    TableCell* cell = me(self);
    if (!cell->m_control)
        return;
    const quartz::Rect content = cell->contentView()->bounds();
    const Float x = content.size.width * 0.45f;
    cell->m_control->setFrame(quartz::makeRect(x, (content.size.height - 30) / 2, std::max<Float>(0, content.size.width - x - kCellInset), 30));
}

} // namespace

// The weak target is made strong for the call. A gone target, a missing getter or a getter it does
// not answer gives an empty Value. The getter receives the row.
Value rowValue(Specifier* s)
{
    Ref<Object> target = s ? s->target.strong() : Ref<Object>();
    if (!target || !s->getter || !runtime::respondsToSelector(target.get(), s->getter))
        return {};
    return runtime::send<Value>(target.get(), s->getter, static_cast<Object*>(s));
}

// Does nothing under the same conditions as rowValue. keep holds the row through the setter call,
// whatever the target does with its references.
void setRowValue(Specifier* s, const Value& value)
{
    Ref<Object> target = s ? s->target.strong() : Ref<Object>();
    if (!target || !s->setter || !runtime::respondsToSelector(target.get(), s->setter))
        return;
    Ref<Specifier> keep(s);
    runtime::send(target.get(), s->setter, value, static_cast<Object*>(s));
}

// Rounds to four decimals; e.g. a Float slider value of 0.30000001192 becomes 0.3. Infinities and
// NaN pass through unchanged.
double sliderValue(double v)
{
    return std::isfinite(v) ? std::round(v * 1e4) / 1e4 : v;
}

std::string sliderValueText(double v)
{
    if (!std::isfinite(v))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string out = text;
    while (out.find('.') != std::string::npos && (out.back() == '0' || out.back() == '.')) {
        bool dot = out.back() == '.';
        out.pop_back();
        if (dot)
            break;
    }
    return out == "-0" ? "0" : out;
}

// Does nothing without a row. The value is read once through the getter, and the title is the
// row's name. setNeedsLayout at the end lets layoutSubviews place the control again.
void TableCell::refresh()
{
    Specifier* s = specifier();
    if (!s)
        return;
    textLabel()->setText(s->name);
    const Selectors& k = sels();
    const Value value = rowValue(s);
    switch (s->cellType) {
    case CellType::Link:
        setAccessory(this, kAccessoryDisclosure);
        break;
    // Shows the title of the stored value among the choices, or empty when the value matches none
    // of them.
    case CellType::LinkList:
        setAccessory(this, kAccessoryDisclosure);
        if (detailTextLabel())
            detailTextLabel()->setText(s->titleForValue(value).value_or(std::string()));
        break;
    case CellType::TitleValue:
        if (detailTextLabel())
            detailTextLabel()->setText(shownText(value));
        setSelectionStyle(uikit::TableViewCellSelectionStyle::None);
        break;
    case CellType::StaticText:
        setSelectionStyle(uikit::TableViewCellSelectionStyle::None);
        break;
    case CellType::Button:
        textLabel()->setTextAlignment(1);
        textLabel()->setTextColor(uikit::Color::make(0.22f, 0.33f, 0.53f, 1).get());
        setAccessory(this, kAccessoryNone);
        break;
    case CellType::Switch:
        setSelectionStyle(uikit::TableViewCellSelectionStyle::None);
        if (m_control)
            runtime::send(m_control.get(), k.setOn, value.boolValue());
        break;
    case CellType::Slider:
        setSelectionStyle(uikit::TableViewCellSelectionStyle::None);
        if (auto* slider = static_cast<uikit::Slider*>(m_control.get())) {
            // Shows the stored number, or else the "default" property, or else the slider's
            // minimum; e.g. nothing stored, no default and min 0 gives 0.
            const double v = value.isNumber() ? value.doubleValue() : propertyNumber(s, "default", slider->minimumValue());
            slider->setValue(Float(v));
            if (m_valueLabel)
                m_valueLabel->setText(sliderValueText(slider->value()));
        }
        break;
    case CellType::EditText:
    case CellType::SecureEditText:
        setSelectionStyle(uikit::TableViewCellSelectionStyle::None);
        if (m_control)
            runtime::send(m_control.get(), k.setText, shownText(value));
        break;
    default:
        break;
    }
    setNeedsLayout();
}

// s must not be null. Switch, slider and text kinds get their own cell classes. LinkList and
// TitleValue use the Value1 style for their detail label, and other kinds are a plain PSTableCell.
// A class that cannot be found or allocated, or a failed init, gives an empty Ref.
Ref<TableCell> makeCell(Specifier* s, const std::string& reuseIdentifier)
{
    const char* className = "PSTableCell";
    auto style = uikit::TableViewCellStyle::Default;
    switch (s->cellType) {
    case CellType::Switch:
        className = "PSSwitchTableCell";
        break;
    case CellType::Slider:
        className = "PSSliderTableCell";
        break;
    case CellType::EditText:
    case CellType::SecureEditText:
        className = "PSEditableTableCell";
        break;
    case CellType::LinkList:
    case CellType::TitleValue:
        style = uikit::TableViewCellStyle::Value1;
        break;
    default:
        break;
    }
    Ref<Object> made = runtime::alloc(runtime::lookUpClass(className));
    Object* cell = made ? runtime::send<Object*>(made.get(), sels().initWithStyleSpecifier, std::int32_t(style), reuseIdentifier, static_cast<Object*>(s)) : nullptr;
    return Ref<TableCell>(cell ? me(cell) : nullptr);
}

runtime::Class* tableCellClass()
{
    // The comma expression registers "UITableViewCell" before "PSTableCell" names it as
    // superclass.
    static runtime::Class* cls = (uikit::tableViewCellClass(), runtime::ClassBuilder("PSTableCell", "UITableViewCell"))
                                     .instancesOf<TableCell>()
                                     .method("initWithStyle:reuseIdentifier:specifier:", &initWithStyleSpecifier)
                                     .method("specifier", &specifier)
                                     .method("setSpecifier:", &setSpecifier)
                                     .method("refreshCellContentsWithSpecifier:", &refreshContents)
                                     .method("controlChanged:", &controlChanged)
                                     .registerClass();
    return cls;
}

runtime::Class* controlTableCellClass()
{
    // Registers the classes once, in dependency order. PSTableCell comes first, then
    // PSControlTableCell under it, then the switch and slider cells under that.
    // PSEditableTableCell sits directly under PSTableCell with its own layout. The function
    // answers PSControlTableCell.
    static runtime::Class* cls = [] {
        tableCellClass();
        runtime::Class* control = runtime::ClassBuilder("PSControlTableCell", "PSTableCell")
                                      .method("control", &controlOf)
                                      .method("layoutSubviews", &controlLayoutSubviews)
                                      .registerClass();
        runtime::ClassBuilder("PSSwitchTableCell", "PSControlTableCell").registerClass();
        runtime::ClassBuilder("PSSliderTableCell", "PSControlTableCell").registerClass();
        runtime::ClassBuilder("PSEditableTableCell", "PSTableCell")
            .method("control", &controlOf)
            .method("layoutSubviews", &editableLayoutSubviews)
            .registerClass();
        return control;
    }();
    return cls;
}

namespace {
// Registers all five cell classes when this file's statics are initialised, so makeCell can look
// them up by name.
[[maybe_unused]] const bool g_registered = controlTableCellClass() != nullptr;
}

} // namespace preferences
