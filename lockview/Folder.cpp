// The folder row: the folder's applications rise out of the folder icon into a column above it
// while the thumb is on the folder, and sink back when the thumb leaves the column or is let go.
#include "core/IconServices.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/IconViews.h"
#include "lockview/OmbrelView.h"
#include "platform/runtime/Send.h"
#include "settings/SettingsValues.h"
#include <algorithm>
#include <cmath>

namespace ombrel {

using runtime::Object;
using runtime::Sel;

namespace {

constexpr double kFolderAnimationDuration = 0.3;

// The column the folder's applications rise into, above the folder icon (its centre at p = (x, y)
// in the lock view). `settingIconSize` is the kIconSize setting, `side` = trunc(iconSize) the side
// the applications are shown at (6/7 of the setting), and
//
//   room = trunc(trunc(y) - settingIconSize / 2 - kColumnTopMargin)
//
// the height from kColumnTopMargin below the view's top down to the top of a folder icon of the
// setting's size. The column is room + side tall and ends level with the bottom of an icon of
// `side` on the folder's centre:
//
//         0 +------------------------------------------+
//           |              kColumnTopMargin            |
//       top +- - - - - - +-------------+               |  top = trunc(trunc(y) + side / 2 - (room + side))
//           |            |     (n)     |  ^            |
//           |            |     ...     |  | room       |  icon k (from 1, nearest the folder) rises,
//           |            |     (2)     |  |            |  its centre to y - k * pitch, where
//           |            |     (1)     |  v            |    pitch = side + min(kMaxIconGap,
//         y |            |   folder    |  side         |                 (room - n * side) / (n + 1)):
//           +- - - - - - +-------------+ - - - - - - - +  the n icons shared out over the room, no
//                        <-kColumnWidth->                 more than kMaxIconGap apart
//
// The column's centre is kColumnShift from x toward the middle of the screen (`outward` is -1 when
// the folder is in the left half, +1 in the right). With the folder-apps curve, icon k also leans
// toward the middle by k * (kCurveLean - kCurveBend * k): 8.5, 14, 16.5, 16, 12.5 points for k = 1
// to 5, a bow that comes back toward the column's axis.
constexpr Float kColumnWidth = 100;
constexpr Float kColumnHalfWidth = 50;
constexpr Float kColumnShift = 10;
constexpr Float kColumnTopMargin = 20;
constexpr Float kMaxIconGap = 10;
constexpr Float kCurveLean = 10;
constexpr Float kCurveBend = 1.5f;

OmbrelView* self_(Object* o) { return static_cast<OmbrelView*>(o); }
void showFolderAppsAtPointImp(Object* self, Sel, Point p) { self_(self)->showFolderAppsAtPoint(p); }
void popupAtPointImp(Object* self, Sel, Point q) { self_(self)->popupAtPoint(q); }
void closePopupWithIconsImp(Object* self, Sel, std::vector<runtime::Ref<uikit::View>> icons, Point p)
{
    self_(self)->closePopupWithIcons(std::move(icons), p);
}

} // namespace

void OmbrelView::showFolderAppsAtPoint(Point p)
{
    popupPoint = p;
    isFolderOpen = true;
    popupIcons.clear();

    // The arithmetic stays in 32-bit floats, in this order, so the column lands on the same points
    // as the phone's.
    Float viewWidth = frame().size.width;
    Float settingIconSize = Float(settingReal(ombrelSettings, "kIconSize"));
    Float side = std::trunc(iconSize);
    Float folderY = std::trunc(p.y);
    Float outward = p.x < viewWidth / 2 ? -1 : 1;
    Float room = std::trunc(folderY - settingIconSize / 2 - kColumnTopMargin);
    Rect column = quartz::makeRect(std::trunc(p.x - kColumnHalfWidth - kColumnShift * outward),
        std::trunc(folderY + side / 2 - (room + side)), kColumnWidth, room + side);
    popupView = uikit::View::make(column);
    addSubview(popupView.get());

    std::size_t count = setPopupApps.count();
    Float appCount = Float(count);
    Float gap = (room - appCount * side) / (appCount + 1);
    Float pitch = side + std::min(kMaxIconGap, gap);
    bool curve = settingBool(ombrelSettings, "folderAppsCurve");
    bool badges = settingBool(ombrelSettings, "kIconBadgesEnabled");
    Float opacity = Float(settingReal(ombrelSettings, "kIconOpacity"));
    Object* model = services::iconModel();
    for (std::size_t j = 0; j < count; ++j) {
        const foundation::Value* slot = setPopupApps.find("kPopupApp" + std::to_string(j));
        const std::string* bundleID = slot ? slot->asString() : nullptr;
        runtime::Ref<uikit::View> icon = services::makeApplicationIconView(model, bundleID ? *bundleID : std::string());
        if (!icon)
            continue;
        services::setIconLabelHidden(icon.get(), true);
        services::setIconShadowsHidden(icon.get(), true);
        if (!badges)
            services::hideIconBadge(icon.get(), processState().systemVersion);
        Rect f = icon->frame();
        icon->setFrame(quartz::makeRect(p.x - side / 2, p.y - side / 2, f.size.width, f.size.height));
        icon->setTransform(iconScale(side + 11, f.size.height));
        icon->setTag(kFolderApp);
        icon->setAlpha(opacity);
        insertSubviewBelow(icon.get(), currentlySelectedIcon.get());

        Float k = Float(j + 1);
        Float x = curve ? std::trunc(p.x - outward * k * (kCurveLean - kCurveBend * k)) : std::trunc(icon->center().x);
        Point target { x, std::trunc(p.y - k * pitch) };
        popupIcons.push_back(icon);
        uikit::View::animate(kFolderAnimationDuration, [icon, target] { icon->setCenter(target); });
    }
}

void OmbrelView::popupAtPoint(Point q)
{
    Rect f = popupView ? popupView->frame() : Rect {};
    Float left = std::trunc(f.origin.x), top = std::trunc(f.origin.y);
    Float right = std::trunc(left + f.size.width), bottom = std::trunc(top + f.size.height);
    // The border belongs to the column.
    if (left <= q.x && q.x <= right && top <= q.y && q.y <= bottom)
        return;
    if (popupView) {
        popupView->removeFromSuperview();
        popupView = nullptr;
    }
    runtime::send(this, lockViewSelectors().closePopupWithIconsAtPoint, popupIcons, popupPoint);
}

void OmbrelView::closePopupWithIcons(std::vector<runtime::Ref<uikit::View>> icons, Point p)
{
    for (const auto& icon : icons) {
        uikit::View::animate(
            kFolderAnimationDuration, [icon, p] { icon->setCenter(p); }, [icon](bool) { icon->removeFromSuperview(); });
    }
    popupPoint = {};
    isFolderOpen = false;
    if (!isIconSelected)
        runtime::send(this, lockViewSelectors().showTrack);
}

void OmbrelView::addFolderMethods(runtime::ClassBuilder& builder)
{
    builder.method(lockViewSelectors().showFolderAppsAtPoint.name(), &showFolderAppsAtPointImp)
        .method(lockViewSelectors().popupAtPoint.name(), &popupAtPointImp)
        .method(lockViewSelectors().closePopupWithIconsAtPoint.name(), &closePopupWithIconsImp);
}

} // namespace ombrel
