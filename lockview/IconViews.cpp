/*
 * Icon view scaling, about its centre, to show a wanted visible height.
 */
#include "lockview/IconViews.h"

namespace ombrel {

quartz::Transform3D iconScale(quartz::Float visibleHeight, quartz::Float h)
{
    quartz::Float s = visibleHeight / h;
    return quartz::Transform3DScale(quartz::Transform3DIdentity, s, s, 1);
}

} // namespace ombrel
