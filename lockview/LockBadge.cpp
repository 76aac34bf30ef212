// The lock badge: while the thumb is over an icon that will ask for the passcode once the finger
// lets go, a small padlock sits at the icon's top-left corner, so a person knows before letting
// go. Only with `kLockBadges` on and a passcode set; a refused target shows none, since it will
// not ask. The top-left corner leaves the top-right one to the application's own count badge.
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/OmbrelView.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Image.h"
#include "settings/LockedActions.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include <algorithm>

namespace ombrel {

using runtime::Object;
using runtime::Sel;

namespace {

constexpr Float kBadgeSide = 22; // the artwork's own size
// The badge's centre lies this far inside the icon's corner: the selected icon grows by about as
// much, so the badge stays on its corner while it is zoomed.
constexpr Float kCornerInset = 4;

OmbrelView* self_(Object* o) { return static_cast<OmbrelView*>(o); }
void showLockBadgeForIconImp(Object* self, Sel, Object* icon) { self_(self)->showLockBadgeForIcon(static_cast<uikit::View*>(icon)); }
void hideLockBadgeImp(Object* self, Sel) { self_(self)->hideLockBadge(); }

} // namespace

bool OmbrelView::lockBadgeApplies(std::int32_t tag) const
{
    if (!settingBool(ombrelSettings, kLockBadgesKey))
        return false;
    // The thumb's other targets never ask: the unlock button is the unlock itself, the folder only
    // opens its column.
    const char* action = tag == kLockApp || tag == kFolderApp ? "apps" : tag == kCam ? "camera" : nullptr;
    // The policy is read as the door reads it when the finger lets go, so the badge tells the truth.
    return action && asksForPasscode(loadSettings(), action, services::isDeviceLocked());
}

void OmbrelView::showLockBadgeForIcon(uikit::View* icon)
{
    hideLockBadge();
    if (!icon || !lockBadgeApplies(icon->tag()))
        return;
    // The frame with the icon's rest transform: the corner as the icon shows it, kept on screen.
    Rect f = icon->frame();
    Rect bounds = this->bounds();
    Float x = std::clamp(f.origin.x + kCornerInset - kBadgeSide / 2, Float(0), std::max(Float(0), bounds.size.width - kBadgeSide));
    Float y = std::clamp(f.origin.y + kCornerInset - kBadgeSide / 2, Float(0), std::max(Float(0), bounds.size.height - kBadgeSide));
    lockBadge = uikit::ImageView::make(quartz::makeRect(x, y, kBadgeSide, kBadgeSide));
    lockBadge->setImage(uikit::Image::named("LockBadge").get());
    lockBadge->setTag(kLockBadgeTag);
    addSubview(lockBadge.get());
}

void OmbrelView::hideLockBadge()
{
    if (!lockBadge)
        return;
    lockBadge->removeFromSuperview();
    lockBadge = nullptr;
}

void OmbrelView::addLockBadgeMethods(runtime::ClassBuilder& builder)
{
    builder.method(lockViewSelectors().showLockBadgeForIcon.name(), &showLockBadgeForIconImp)
        .method(lockViewSelectors().hideLockBadge.name(), &hideLockBadgeImp);
}

} // namespace ombrel
