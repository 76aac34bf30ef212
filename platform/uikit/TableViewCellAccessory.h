#pragma once
// What a list cell shows at its right: the mark of its accessory type, drawn by whoever draws the
// screen inside a kAccessoryMarkSize box, or a view of the cell's own choosing.
//
//   |<------------- content view ------------->|<- accessory ->|<- 10 ->|   cell width
//                                               vertically centred above the separator
//
// The accessory (the mark, or the accessory view at its own size) ends kAccessoryMargin points
// from the cell's right edge; the content view ends where the accessory begins, so a title never
// runs under a check mark. With no accessory the content view is the cell's full width.

#include "platform/uikit/View.h"
#include <cstdint>

namespace uikit {

// The phone's UITableViewCellAccessory... values.
enum class TableViewCellAccessoryType : std::int32_t { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3 };

inline constexpr Float kAccessoryMarkSize = 20;
inline constexpr Float kAccessoryMargin = 10;

// The mark of an accessory type ("UITableViewCellAccessoryMark"): a plain view the renderer draws
// by its type; touches go to the cell.
class AccessoryMark : public View {
public:
    static runtime::Ref<AccessoryMark> make();
    TableViewCellAccessoryType type = TableViewCellAccessoryType::None;
};

// Where the accessory goes in a cell's content area (the bounds above the separator): its frame,
// and the content view's width (the accessory's left edge; the full width with none).
struct AccessoryLayout {
    Rect accessory;
    Float contentWidth = 0;
};
AccessoryLayout layOutAccessory(Rect contentArea, const View* accessory);

} // namespace uikit
