// The settings pane's lists, wherever the Settings application's list classes run with this
// library loaded: the date header's font page shows each font name in its own face, and a slider
// cell's value label sits at the slider's right end rather than over its track.
#include "appearance/Appearance.h"
#include "core/AppearanceServices.h"
#include "core/HookPoints.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/View.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ombrel {

using namespace hooks;

namespace {

// The faces the pane offers for the date header, besides "_default".
constexpr std::array<std::string_view, 13> kHeaderFonts = {
    "AvenirNext-Medium", "CourierNewPSMT", "AmericanTypewriter", "AmericanTypewriter-Bold", "MarkerFelt-Thin",
    "TrebuchetMS", "Chalkduster", "DevanagariSangamMN", "EuphemiaUCAS", "EuphemiaUCAS-Bold", "STHeitiTC-Light",
    "HelveticaNeue", "Noteworthy-Light",
};
// The font page: the fonts, "_default" and the list's heading.
constexpr std::size_t kFontPageRows = kHeaderFonts.size() + 2;
constexpr Float kFallbackPointSize = 17;
constexpr Float kValueLabelGap = 40;

struct Selectors {
    Sel specifiers { "specifiers" }, specifier { "specifier" }, name { "name" };
    Sel textLabel { "textLabel" }, text { "text" }, font { "font" }, setFont { "setFont:" }, pointSize { "pointSize" };
    Sel fontWithNameSize { "fontWithName:size:" }, control { "control" }, frame { "frame" }, setFrame { "setFrame:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

void fontPageWillDisplayCell(Object* self, Sel, Object*, Object* cell, Object*)
{
    const Selectors& k = sels();
    if (runtime::send<std::vector<runtime::Ref<Object>>>(self, k.specifiers).size() != kFontPageRows)
        return;
    if (runtime::send<std::string>(runtime::send<Object*>(self, k.specifier), k.name) != "Font")
        return;
    Object* title = runtime::send<Object*>(cell, k.textLabel);
    const std::string text = runtime::send<std::string>(title, k.text);
    if (std::find(kHeaderFonts.begin(), kHeaderFonts.end(), text) == kHeaderFonts.end())
        return;
    Float size = runtime::send<Float>(runtime::send<Object*>(title, k.font), k.pointSize);
    if (size == 0)
        size = kFallbackPointSize;
    Object* face = runtime::send<Object*>(runtime::lookUpClass("UIFont"), k.fontWithNameSize, text, size);
    runtime::send(title, k.setFont, face);
}

void controlCellLayoutSubviews(Object* self, Sel cmd)
{
    const Selectors& k = sels();
    Object* control = runtime::send<Object*>(self, k.control);
    if (services::isKindOfHostClass(control, "UISlider")) {
        for (const runtime::Ref<uikit::View>& sub : static_cast<uikit::View*>(control)->subviews()) {
            if (!services::isKindOfHostClass(sub.get(), "UILabel"))
                continue;
            const Rect label = runtime::send<Rect>(sub.get(), k.frame);
            const Float width = runtime::send<Rect>(self, k.frame).size.width;
            runtime::send(sub.get(), k.setFrame, quartz::makeRect(width - label.size.width - kValueLabelGap, label.origin.y, label.size.width, label.size.height));
            break;
        }
    }
    PSControlTableCell_layoutSubviews.callPrevious(self, cmd);
}

} // namespace

std::vector<HookEntry> settingsCellHooks()
{
    return {
        replace<&PSControlTableCell_layoutSubviews>(&controlCellLayoutSubviews),
        add("PSListItemsController", "tableView:willDisplayCell:forRowAtIndexPath:", &fontPageWillDisplayCell),
    };
}

} // namespace ombrel
