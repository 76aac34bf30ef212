#pragma once
// SpringBoard's icons as the system uses them, through the services facade: icon views made by
// class name at their default size, a folder of applications, the label, shadow and badge of an
// icon view. Missing classes make nothing; a message to nothing does nothing.

#include "platform/runtime/Ref.h"
#include "platform/uikit/View.h"
#include <string>
#include <vector>

namespace uikit {
class Image;
}

namespace ombrel::services {

// An "SBIconView" of default size showing the application's icon (none when SpringBoard does not
// know the identifier: the view exists all the same). Nothing when the class is missing.
runtime::Ref<uikit::View> makeApplicationIconView(runtime::Object* iconModel, const std::string& bundleID);
// An "SBFolderIconView" of default size for a new "SBFolder" holding the applications' icons, in
// order, named `displayName` when one is given.
runtime::Ref<uikit::View> makeFolderIconView(runtime::Object* iconModel, const std::vector<std::string>& bundleIDs,
    const std::string* displayName);
// Replaces a folder icon's artwork: `background` behind, no miniatures in front.
void setFolderArtwork(uikit::View* folderIconView, uikit::Image* background);

void setIconLabelHidden(uikit::View* iconView, bool);
void setIconShadowsHidden(uikit::View* iconView, bool);
// Hides the badge: "_badgeView" below system version 6.0, "_accessoryView" from 6.0; nothing when
// the field is empty.
void hideIconBadge(uikit::View* iconView, double systemVersion);

} // namespace ombrel::services
