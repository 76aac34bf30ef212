// The lock buttons and the icon row: laid out once, all hidden until the thumb is touched.
#include "core/IconServices.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/IconViews.h"
#include "lockview/OmbrelView.h"
#include "platform/uikit/Image.h"
#include "settings/SettingsValues.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ombrel {

using foundation::Value;
using runtime::Object;
using runtime::Sel;

namespace {

std::string slotValue(const Value& table, const char* prefix, std::size_t slot)
{
    const Value* v = table.find(prefix + std::to_string(slot));
    const std::string* s = v ? v->asString() : nullptr;
    return s ? *s : std::string();
}

// The folder of the folder slots, shown with the custom square artwork unless the stock look is
// wanted; its badge never shows.
runtime::Ref<uikit::View> makeFolderIconView(OmbrelView& view, Object* model)
{
    std::vector<std::string> bundleIDs;
    for (std::size_t j = 0; j < view.setPopupApps.count(); ++j)
        bundleIDs.push_back(slotValue(view.setPopupApps, "kPopupApp", j));
    const std::string folderName = "Folder";
    bool titles = settingBool(view.ombrelSettings, "kIconTitlesEnabled");
    runtime::Ref<uikit::View> iconView = services::makeFolderIconView(model, bundleIDs, titles ? &folderName : nullptr);
    if (iconView && !settingBool(view.ombrelSettings, "kFolderStock"))
        services::setFolderArtwork(iconView.get(), uikit::Image::named("folder_sq").get());
    if (iconView)
        services::hideIconBadge(iconView.get(), processState().systemVersion);
    return iconView;
}

runtime::Ref<uikit::View> makeRowApplicationIconView(OmbrelView& view, Object* model, const std::string& bundleID)
{
    runtime::Ref<uikit::View> iconView = services::makeApplicationIconView(model, bundleID);
    if (!iconView)
        return nullptr;
    if (!settingBool(view.ombrelSettings, "kIconTitlesEnabled"))
        services::setIconLabelHidden(iconView.get(), true);
    if (!settingBool(view.ombrelSettings, "kIconBadgesEnabled"))
        services::hideIconBadge(iconView.get(), processState().systemVersion);
    return iconView;
}

// The row follows the icon margin only as far as its place works, and past that stops at the last
// place that does, so a margin pushed further never moves the row back the other way:
// - not above the top of the view, where no finger reaches it (a large margin on a short screen);
// - not so low that a frame comes down over the lock buttons (a small or negative margin, small
//   icons, which are scaled about their frames' centres and so sit low in them): the hit test goes
//   back to front and finds the row first, so a drop on the unlock button would not unlock. This
//   one wins where both cannot hold: unlocking matters more than reaching an icon.
void keepRowUsable(const std::vector<uikit::View*>& row, quartz::Float buttonsTop)
{
    if (row.empty())
        return;
    using quartz::Float;
    Float highest = std::numeric_limits<Float>::infinity(), lowest = -highest;
    for (uikit::View* icon : row) {
        highest = std::min(highest, icon->frame().origin.y);
        lowest = std::max(lowest, icon->frame().origin.y + icon->frame().size.height);
    }
    Float shift = highest < 0 ? std::ceil(-highest) : 0;
    if (lowest + shift > buttonsTop)
        shift = -std::ceil(lowest - buttonsTop);
    if (shift != 0)
        for (uikit::View* icon : row)
            icon->setCenter({ icon->center().x, icon->center().y + shift });
}

void createIconsImp(Object* self, Sel) { static_cast<OmbrelView*>(self)->createIcons(); }

} // namespace

void OmbrelView::createIcons()
{
    using quartz::Float;
    const Value& s = ombrelSettings;
    Float w = frame().size.width;
    Float k = Float(settingReal(s, "kIconSize"));
    Float inset = sideMargin();
    Float buttonsAlpha = Float(settingReal(s, "kLockButtonsAlpha"));
    Float opacity = Float(settingReal(s, "kIconOpacity"));
    bool curve = settingBool(s, "kIconsShouldCurve");
    std::string theme = settingString(s, "kTrackTheme");
    Rect track = trackSlider ? trackSlider->frame() : Rect {};
    Float trackCentreY = trackSlider ? trackSlider->center().y : 0;

    // Truncation stays in floats: a zero, negative or absurd size gives odd geometry, never an
    // out-of-range integer conversion.
    Float n = Float(setApps.count());
    Float spacing = (w - n * iconSize) / (n + 1);
    Float middle = track.origin.y + track.size.height / 2;
    Float rowY = std::trunc(middle - k / 2 - iconSize - std::trunc(Float(settingReal(s, "kIconMargin"))));

    struct Button { const char* image; std::int32_t tag; Float x; };
    for (const Button& b : { Button { "icon_cam", kCam, inset }, Button { "icon_unlock", kUnlock, w - k - inset } }) {
        runtime::Ref<uikit::ImageView> button = uikit::ImageView::make(quartz::makeRect(b.x, trackCentreY - k / 2, k, k));
        button->setImage(uikit::Image::named(b.image + theme).get());
        button->setHidden(true);
        button->setTag(b.tag);
        button->setAlpha(buttonsAlpha);
        addSubview(button.get());
    }

    Object* model = services::iconModel();
    std::size_t count = setApps.count();
    std::vector<uikit::View*> row;
    for (std::size_t i = 0; i < count; ++i) {
        std::string slot = slotValue(setApps, "kApp", i);
        bool isFolder = slot == "folder";
        runtime::Ref<uikit::View> icon = isFolder ? makeFolderIconView(*this, model) : makeRowApplicationIconView(*this, model, slot);
        if (!icon)
            continue; // SpringBoard without icon views: nothing to show
        Float fi = Float(i);
        Float x = std::trunc(spacing + (spacing * fi + fi * iconSize));
        Float centre = iconSize / 2 + x;
        Float offset = 0;
        if (curve) {
            if (i == 0)
                offset = 10;
            else if (centre == w / 2)
                offset = -5;
            else if (i == count - 1)
                offset = 10;
        }
        Rect f = icon->frame();
        icon->setFrame(quartz::makeRect(x, rowY + offset, f.size.width, f.size.height));
        icon->setTransform(iconScale(iconSize + 11, f.size.height));
        icon->setTag(isFolder ? kFolder : kLockApp);
        icon->setHidden(true);
        icon->setAlpha(opacity);
        insertSubviewBelow(icon.get(), trackSlider.get());
        row.push_back(icon.get());
    }
    keepRowUsable(row, trackCentreY - k / 2);
}

void OmbrelView::addIconMethods(runtime::ClassBuilder& builder)
{
    builder.method(lockViewSelectors().createIcons.name(), &createIconsImp);
}

} // namespace ombrel
