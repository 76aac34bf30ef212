/*
 * Registers the runtime class for accessory marks and makes mark views at a fixed size.
 * layOutAccessory places a cell's accessory against the right of the area above the separator,
 * vertically centred, and returns how much width is left for the content view. With no accessory,
 * the whole width is left.
 */
#include "platform/uikit/TableViewCellAccessory.h"
#include "platform/runtime/Runtime.h"
#include <algorithm>

namespace uikit {

namespace {

runtime::Class* markClass()
{
    static runtime::Class* cls
        = (viewClass(), runtime::ClassBuilder("UITableViewCellAccessoryMark", "UIView")).instancesOf<AccessoryMark>().registerClass();
    return cls;
}

} // namespace

runtime::Ref<AccessoryMark> AccessoryMark::make()
{
    markClass();
    runtime::Ref<View> v = View::make("UITableViewCellAccessoryMark", quartz::makeRect(0, 0, kAccessoryMarkSize, kAccessoryMarkSize));
    v->setUserInteractionEnabled(false);
    return runtime::Ref<AccessoryMark>(static_cast<AccessoryMark*>(v.get()));
}

AccessoryLayout layOutAccessory(Rect area, const View* accessory)
{
    AccessoryLayout out;
    out.contentWidth = area.size.width;
    if (!accessory)
        return out;
    const Size size = accessory->bounds().size;
    // For example, a 320-wide area and a 20-wide accessory give x = 290 and a content width of
    // 290. An accessory wider than the area gives a negative x, and the content width is clamped
    // to 0.
    const Float x = area.origin.x + area.size.width - kAccessoryMargin - size.width;
    out.accessory = quartz::makeRect(x, area.origin.y + (area.size.height - size.height) / 2, size.width, size.height);
    out.contentWidth = std::max<Float>(0, x - area.origin.x);
    return out;
}

} // namespace uikit
