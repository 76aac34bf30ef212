#pragma once
// "UITableViewCell": one row of a list. A content view covering the cell above its separator line,
// holding the title label ("textLabel") and, in the styles that have one, the detail label.
//
// Registered (exact C++ types):
//   "initWithStyle:reuseIdentifier:" Object*(std::int32_t style, std::string identifier)
//   "initWithFrame:" (the default style, no identifier)
//   "reuseIdentifier" std::string()   "contentView", "textLabel", "detailTextLabel" Object*()
//   "selectionStyle" / "setSelectionStyle:" std::int32_t   "isHighlighted" / "setHighlighted:" bool
//   "setHighlighted:animated:" void(bool, bool)   "prepareForReuse" void()
//   "accessoryType" / "setAccessoryType:" std::int32_t (0 none, 1 disclosure indicator, 2 detail
//   disclosure button, 3 check mark)   "accessoryView" / "setAccessoryView:" Object* (a view shown
//   instead of the type's mark; the cell owns it)
//
// The accessory sits at the cell's right and the content view ends where it begins
// (TableViewCellAccessory.h).
//
// Styles: default (title only), value 1 (title on the left, detail on the right), value 2 (as
// value 1), subtitle (title above detail). Selection styles: none draws nothing when highlighted;
// blue and grey show a background of that colour behind the content view while highlighted.
// The list gives the cell its separator colour; the line is 1 point at the bottom of the cell.
//
// Ownership: the cell owns its subviews (the accessory view among them); the list owns the cells it shows and those waiting for
// reuse.

#include "platform/uikit/Color.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TableViewCellAccessory.h"
#include "platform/uikit/View.h"
#include <cstdint>
#include <string>

namespace uikit {

enum class TableViewCellStyle : std::int32_t { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellSelectionStyle : std::int32_t { None = 0, Blue = 1, Gray = 2 };

inline constexpr Float kSeparatorHeight = 1;

class TableViewCell : public View {
public:
    static runtime::Ref<TableViewCell> make(TableViewCellStyle, const std::string& reuseIdentifier);

    std::string reuseIdentifier() const;
    View* contentView() const;
    Label* textLabel() const;
    Label* detailTextLabel() const; // nothing in the default style
    TableViewCellSelectionStyle selectionStyle() const;
    void setSelectionStyle(TableViewCellSelectionStyle);
    bool isHighlighted() const;
    void setHighlighted(bool highlighted, bool animated);
    TableViewCellAccessoryType accessoryType() const;
    void setAccessoryType(TableViewCellAccessoryType);
    View* accessoryView() const;
    void setAccessoryView(View*);
    // The mark of the accessory type, hidden with no type or while an accessory view is set.
    AccessoryMark* accessoryMark() const { return m_accessoryMark.get(); }

    // Set by the list when it shows the cell: the separator's colour, nothing for no line.
    void setSeparatorColor(Color*);
    View* separatorView() const { return m_separator.get(); }

    // Behind the registered implementations.
    TableViewCellStyle m_style = TableViewCellStyle::Default;
    std::string m_reuseIdentifier;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Blue;
    bool m_highlighted = false;
    runtime::Ref<View> m_contentView;
    runtime::Ref<View> m_selectedBackground;
    runtime::Ref<View> m_separator;
    runtime::Ref<Label> m_textLabel;
    runtime::Ref<Label> m_detailTextLabel;
    runtime::Ref<AccessoryMark> m_accessoryMark;
    runtime::Ref<View> m_accessoryView;

protected:
    ~TableViewCell() override;
};

runtime::Class* tableViewCellClass(); // "UITableViewCell"

} // namespace uikit
