/*
 * Implements the runtime class "UITableViewCell" on top of the C++ TableViewCell, whose fields
 * hold all of a cell's state. TableViewCell::make allocates through the runtime and sends
 * initWithStyle:reuseIdentifier:, which stores the style and identifier and then sends
 * initWithFrame: to build the subviews that style needs. layoutSubviews takes the bounds above the
 * separator, asks layOutAccessory where the accessory goes and how wide the content view may be,
 * then sets the labels' frames by style. The C++ accessors send their selectors instead of reading
 * fields, so whatever method is registered for a selector answers. Highlighting, accessory changes
 * and separator colour update the selected background, the mark and the layout.
 */
#include "platform/uikit/TableViewCell.h"
#include "platform/uikit/ViewSelectors.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// These strings must match the names registered in tableViewCellClass, or the C++ wrappers below
// would send messages that nothing answers.
struct Selectors {
    Sel initWithStyle { "initWithStyle:reuseIdentifier:" }, reuseIdentifier { "reuseIdentifier" };
    Sel contentView { "contentView" }, textLabel { "textLabel" }, detailTextLabel { "detailTextLabel" };
    Sel selectionStyle { "selectionStyle" }, setSelectionStyle { "setSelectionStyle:" };
    Sel isHighlighted { "isHighlighted" }, setHighlighted { "setHighlighted:" };
    Sel setHighlightedAnimated { "setHighlighted:animated:" }, prepareForReuse { "prepareForReuse" };
    Sel accessoryType { "accessoryType" }, setAccessoryType { "setAccessoryType:" };
    Sel accessoryView { "accessoryView" }, setAccessoryView { "setAccessoryView:" };
};
const Selectors& sels()
{
    // A function-local static is built on the first call and shared after that, and C++ makes that
    // first initialisation happen only once.
    static const Selectors s;
    return s;
}

// This is an unchecked downcast, so it relies on the receiver being an instance of the registered
// cell class.
TableViewCell* C(Object* o) { return static_cast<TableViewCell*>(o); }

// initWithStyle uses 320 by 44 as the starting frame. kTextInset is the labels' left inset and
// also the gap kept at the right.
constexpr Float kCellWidth = 320, kCellHeight = 44, kTextInset = 10;

Ref<Label> makeLabel(Float pointSize, bool bold, Color* colour)
{
    // The zero frame is a placeholder, because layoutSubviews gives every label its real frame.
    Ref<Label> label = Label::make(quartz::makeRect(0, 0, 0, 0));
    label->setFont(bold ? Font::boldSystemFont(pointSize) : Font::systemFont(pointSize));
    label->setTextColor(colour);
    label->setBackgroundColor(Color::clearColor());
    label->setUserInteractionEnabled(false); // touches go to the cell
    return label;
}

Ref<Color> selectionColour(TableViewCellSelectionStyle style)
{
    // Gray gets a light grey. Any other style gets the coloured fill, and in practice that is only
    // Blue, because setHighlightedAnimated never asks for a colour with None.
    return style == TableViewCellSelectionStyle::Gray ? Color::white(0.75f, 1) : Color::make(0.02f, 0.45f, 0.93f, 1);
}

// Builds the subviews of the cell's style; the style and identifier are set before.
Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    // If the superclass's init returns null, no subviews are built and null is passed on.
    Object* made = runtime::sendSuper<Object*>(tableViewCellClass(), o, cmd, frame);
    if (!made)
        return nullptr;
    TableViewCell* cell = C(made);
    // No background of its own: the list's colour shows through, as on this phone's lists.
    cell->m_selectedBackground = View::make(quartz::makeRect(0, 0, 0, 0));
    cell->m_selectedBackground->setHidden(true);
    cell->addSubview(cell->m_selectedBackground);
    cell->m_contentView = View::make(quartz::makeRect(0, 0, 0, 0));
    cell->m_contentView->setBackgroundColor(Color::clearColor());
    cell->addSubview(cell->m_contentView);
    cell->m_separator = View::make(quartz::makeRect(0, 0, 0, 0));
    cell->m_separator->setUserInteractionEnabled(false);
    // The separator stays hidden until setSeparatorColor gives it a colour. While it is hidden,
    // layout gives it zero height and the content takes the full height.
    cell->m_separator->setHidden(true);
    cell->addSubview(cell->m_separator);
    // The mark starts hidden. layoutSubviews decides its visibility again on every pass, from the
    // type and the accessory view.
    cell->m_accessoryMark = AccessoryMark::make();
    cell->m_accessoryMark->setHidden(true);
    cell->addSubview(cell->m_accessoryMark);
    // initWithStyle sets m_style before it sends this message. A cell made by a plain
    // initWithFrame: keeps the Default style.
    const bool subtitle = cell->m_style == TableViewCellStyle::Subtitle;
    // The title is always bold and black: 20 point in Default, 17 point in every other style.
    cell->m_textLabel = makeLabel(cell->m_style == TableViewCellStyle::Default ? 20 : 17, true, Color::blackColor());
    cell->m_contentView->addSubview(cell->m_textLabel);
    // Only non-default styles get a detail label, so in Default m_detailTextLabel stays null.
    // layoutSubviews' default branch never touches it.
    if (cell->m_style != TableViewCellStyle::Default) {
        Ref<Color> detail = subtitle ? Color::white(0.5f, 1) : Color::make(0.22f, 0.33f, 0.53f, 1);
        cell->m_detailTextLabel = makeLabel(subtitle ? 14 : 17, false, detail.get());
        // Value1 and Value2 put the detail on the title's line with alignment 2. Subtitle keeps
        // the label's own alignment.
        if (!subtitle)
            cell->m_detailTextLabel->setTextAlignment(2);
        cell->m_contentView->addSubview(cell->m_detailTextLabel);
    }
    // This flags the cell for layout, so the zero-frame subviews get their real frames in the
    // first layout pass.
    cell->state().needsLayout = true;
    return made;
}

Object* initWithStyle(Object* o, Sel, std::int32_t style, std::string identifier)
{
    // An out-of-range value such as 7 or -1 becomes Default instead of being cast to an enumerator
    // that does not exist. Both fields must be set before initWithFrame: runs, because it reads
    // m_style.
    C(o)->m_style = style >= 0 && style <= 3 ? static_cast<TableViewCellStyle>(style) : TableViewCellStyle::Default;
    C(o)->m_reuseIdentifier = std::move(identifier);
    // The result is whatever initWithFrame: returns, which may be null.
    return runtime::send<Object*>(o, viewSelectors().initWithFrame, quartz::makeRect(0, 0, kCellWidth, kCellHeight));
}

// The view at the right: the accessory view, else the type's mark (none for no type).
View* shownAccessory(TableViewCell* cell)
{
    // An accessory view is shown instead of the mark, even when the accessory type is None.
    if (cell->m_accessoryView)
        return cell->m_accessoryView.get();
    return cell->m_accessoryMark->type == TableViewCellAccessoryType::None ? nullptr : cell->m_accessoryMark.get();
}

//   +--------------------------------------+-----+
//   | title (10 in)        detail (right)  | (>) |  content view: the cell's height less the
//   +--------------------------------------+-----+  line, less the accessory
//   separator, 1 point
void layoutSubviews(Object* o, Sel)
{
    TableViewCell* cell = C(o);
    Rect b = cell->bounds();
    Float line = cell->m_separator->isHidden() ? 0 : kSeparatorHeight;
    // The clamp keeps the height from going negative, so a cell shorter than the line gets a
    // zero-height area.
    Rect area = quartz::makeRect(0, 0, b.size.width, std::max<Float>(0, b.size.height - line));
    View* accessory = shownAccessory(cell);
    // For example, a 320 by 44 cell with a visible line and a check mark gives an area of 320 by
    // 43. The 20-point mark goes at x = 320 - 10 - 20 = 290 and y = (43 - 20) / 2 = 11.5, and the
    // content width is 290.
    const AccessoryLayout placed = layOutAccessory(area, accessory);
    if (accessory)
        accessory->setFrame(placed.accessory);
    // The mark is hidden when an accessory view replaces it or when the type is None.
    cell->m_accessoryMark->setHidden(accessory != cell->m_accessoryMark.get());
    Rect content = quartz::makeRect(0, 0, placed.contentWidth, area.size.height);
    cell->m_contentView->setFrame(content);
    // The selected background covers the whole area, including the space behind the accessory, but
    // not the separator.
    cell->m_selectedBackground->setFrame(area);
    // The separator sits at the cell's bottom edge, with zero height while it is hidden.
    cell->m_separator->setFrame(quartz::makeRect(0, b.size.height - line, b.size.width, line));
    // With a content width of 290, the labels get 290 - 2 * 10 = 270. Content narrower than 20
    // gives zero.
    Float width = std::max<Float>(0, content.size.width - 2 * kTextInset), height = content.size.height;
    switch (cell->m_style) {
    case TableViewCellStyle::Subtitle:
        // The title takes the top 55% of the content and the detail the rest. With a height of 43,
        // the title is 23.65 high and the detail starts at 23.65 and is 19.35 high.
        cell->m_textLabel->setFrame(quartz::makeRect(kTextInset, 0, width, height * 0.55f));
        cell->m_detailTextLabel->setFrame(quartz::makeRect(kTextInset, height * 0.55f, width, height * 0.45f));
        break;
    case TableViewCellStyle::Value1:
    case TableViewCellStyle::Value2:
        cell->m_textLabel->setFrame(quartz::makeRect(kTextInset, 0, width, height));
        // The detail takes the right half and ends kTextInset short of the content's right edge.
        // With a width of 290, it starts at 145 and is 135 wide, on top of the full-width title.
        cell->m_detailTextLabel->setFrame(quartz::makeRect(content.size.width * 0.5f, 0, content.size.width * 0.5f - kTextInset, height));
        break;
    default:
        cell->m_textLabel->setFrame(quartz::makeRect(kTextInset, 0, width, height));
        break;
    }
}

std::string reuseIdentifier(Object* o, Sel) { return C(o)->m_reuseIdentifier; }
Object* contentView(Object* o, Sel) { return C(o)->m_contentView.get(); }
Object* textLabel(Object* o, Sel) { return C(o)->m_textLabel.get(); }
// In the Default style this returns null, because no detail label is made.
Object* detailTextLabel(Object* o, Sel) { return C(o)->m_detailTextLabel.get(); }
std::int32_t selectionStyle(Object* o, Sel) { return static_cast<std::int32_t>(C(o)->m_selectionStyle); }
void setSelectionStyle(Object* o, Sel, std::int32_t style)
{
    // An out-of-range value falls back to Blue, not None. A highlight already shown keeps its
    // colour until the next setHighlighted.
    C(o)->m_selectionStyle = style >= 0 && style <= 2 ? static_cast<TableViewCellSelectionStyle>(style) : TableViewCellSelectionStyle::Blue;
}
bool isHighlighted(Object* o, Sel) { return C(o)->m_highlighted; }
// The animated argument is not read, so every change takes effect at once.
void setHighlightedAnimated(Object* o, Sel, bool highlighted, bool)
{
    TableViewCell* cell = C(o);
    cell->m_highlighted = highlighted;
    // With None, the highlighted flag is still recorded but nothing is drawn.
    bool drawn = highlighted && cell->m_selectionStyle != TableViewCellSelectionStyle::None;
    if (drawn)
        cell->m_selectedBackground->setBackgroundColor(selectionColour(cell->m_selectionStyle).get());
    cell->m_selectedBackground->setHidden(!drawn);
}
// This goes through the runtime with animated set to false, so whatever is registered for
// setHighlighted:animated: handles it.
void setHighlighted(Object* o, Sel, bool highlighted) { runtime::send<void>(o, sels().setHighlightedAnimated, highlighted, false); }
// The type lives on the mark itself, which is what the renderer draws from.
std::int32_t accessoryType(Object* o, Sel) { return static_cast<std::int32_t>(C(o)->m_accessoryMark->type); }
void setAccessoryType(Object* o, Sel, std::int32_t type)
{
    // An out-of-range value such as 4 becomes None, and the next layout then hides the mark.
    C(o)->m_accessoryMark->type = type >= 0 && type <= 3 ? static_cast<TableViewCellAccessoryType>(type) : TableViewCellAccessoryType::None;
    C(o)->setNeedsLayout();
}
Object* accessoryView(Object* o, Sel) { return C(o)->m_accessoryView.get(); }
void setAccessoryView(Object* o, Sel, Object* view)
{
    TableViewCell* cell = C(o);
    // A null next removes the current accessory view and brings back the mark, if there is a type.
    Ref<View> next = asView(view);
    // Setting the same view again does nothing and requests no layout.
    if (next == cell->m_accessoryView)
        return;
    if (cell->m_accessoryView && cell->m_accessoryView->superview() == cell)
        cell->m_accessoryView->removeFromSuperview(); // unless another cell has taken it since
    cell->m_accessoryView = next;
    // The Ref keeps the view alive. Its frame comes from the next layout pass.
    if (next)
        cell->addSubview(next.get());
    cell->setNeedsLayout();
}
// Only the highlight is cleared. Texts, the accessory and the selection style carry over to the
// cell's next use.
void prepareForReuse(Object* o, Sel) { runtime::send<void>(o, sels().setHighlightedAnimated, false, false); }

// This registers the class during static initialisation, before any code asks for it.
[[maybe_unused]] const bool g_registered = tableViewCellClass() != nullptr;

} // namespace

runtime::Class* tableViewCellClass()
{
    // The comma operator calls viewClass() first, so "UIView" is registered before the subclass
    // names it as its superclass. The static means the class is registered only once.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UITableViewCell", "UIView"))
                                     .instancesOf<TableViewCell>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("initWithStyle:reuseIdentifier:", &initWithStyle)
                                     .method("layoutSubviews", &layoutSubviews)
                                     .method("reuseIdentifier", &reuseIdentifier)
                                     .method("contentView", &contentView)
                                     .method("textLabel", &textLabel)
                                     .method("detailTextLabel", &detailTextLabel)
                                     .method("selectionStyle", &selectionStyle)
                                     .method("setSelectionStyle:", &setSelectionStyle)
                                     .method("isHighlighted", &isHighlighted)
                                     .method("setHighlighted:", &setHighlighted)
                                     .method("setHighlighted:animated:", &setHighlightedAnimated)
                                     .method("prepareForReuse", &prepareForReuse)
                                     .method("accessoryType", &accessoryType)
                                     .method("setAccessoryType:", &setAccessoryType)
                                     .method("accessoryView", &accessoryView)
                                     .method("setAccessoryView:", &setAccessoryView)
                                     .registerClass();
    return cls;
}

TableViewCell::~TableViewCell() = default;

Ref<TableViewCell> TableViewCell::make(TableViewCellStyle style, const std::string& reuseIdentifier)
{
    // fresh keeps the allocation alive while init runs. If init returns null, the Ref built from
    // it is null.
    Ref<Object> fresh = runtime::alloc(tableViewCellClass());
    Object* made = runtime::send<Object*>(fresh.get(), sels().initWithStyle, static_cast<std::int32_t>(style), reuseIdentifier);
    return Ref<TableViewCell>(C(made));
}

// These wrappers send their selectors instead of reading the fields, so the registered methods, or
// any that replace them, answer.
std::string TableViewCell::reuseIdentifier() const { return runtime::send<std::string>(this, sels().reuseIdentifier); }
View* TableViewCell::contentView() const { return static_cast<View*>(runtime::send<Object*>(this, sels().contentView)); }
Label* TableViewCell::textLabel() const { return static_cast<Label*>(runtime::send<Object*>(this, sels().textLabel)); }
Label* TableViewCell::detailTextLabel() const { return static_cast<Label*>(runtime::send<Object*>(this, sels().detailTextLabel)); }
TableViewCellSelectionStyle TableViewCell::selectionStyle() const
{
    return static_cast<TableViewCellSelectionStyle>(runtime::send<std::int32_t>(this, sels().selectionStyle));
}
void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle s) { runtime::send<void>(this, sels().setSelectionStyle, static_cast<std::int32_t>(s)); }
bool TableViewCell::isHighlighted() const { return runtime::send<bool>(this, sels().isHighlighted); }
void TableViewCell::setHighlighted(bool h, bool animated) { runtime::send<void>(this, sels().setHighlightedAnimated, h, animated); }

TableViewCellAccessoryType TableViewCell::accessoryType() const
{
    return static_cast<TableViewCellAccessoryType>(runtime::send<std::int32_t>(this, sels().accessoryType));
}
void TableViewCell::setAccessoryType(TableViewCellAccessoryType t) { runtime::send<void>(this, sels().setAccessoryType, static_cast<std::int32_t>(t)); }
// asView turns the stored Object* back into a View*.
View* TableViewCell::accessoryView() const { return asView(runtime::send<Object*>(this, sels().accessoryView)); }
void TableViewCell::setAccessoryView(View* v) { runtime::send<void>(this, sels().setAccessoryView, static_cast<Object*>(v)); }

void TableViewCell::setSeparatorColor(Color* colour)
{
    m_separator->setBackgroundColor(colour);
    // A null colour hides the line. A colour change alone moves nothing, so layout is requested
    // only when the visibility flips, because that changes the content height.
    bool hide = !colour;
    if (m_separator->isHidden() != hide) {
        m_separator->setHidden(hide);
        setNeedsLayout();
    }
}

} // namespace uikit
