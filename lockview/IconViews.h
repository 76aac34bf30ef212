#pragma once
// The scale of SpringBoard's icon views on the lock screen: an icon view keeps its default frame
// and is scaled about its centre so that the visible icon has the wanted height.

#include "platform/quartz/Transform3D.h"

namespace ombrel {

// The scale that makes an icon view of height h show `visibleHeight` points, about its centre.
quartz::Transform3D iconScale(quartz::Float visibleHeight, quartz::Float h);

} // namespace ombrel
