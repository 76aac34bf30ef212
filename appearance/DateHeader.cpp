// The date header's look: the font and colour of its labels, the clock moved to a chosen height
// (and kept there after the music layout), the flat header that shows only the track title in
// music mode, and the hidden header that comes back only while the music controls show.
#include "appearance/Appearance.h"
#include "core/AppearanceServices.h"
#include "core/HookPoints.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "settings/ThemeColor.h"
#include <cfloat>
#include <cmath>

namespace ombrel {

using namespace hooks;

namespace {

// Labels up to this size (the date, the track labels) are never moved: only the clock is larger.
constexpr Float kClockMinimumSize = 60;
constexpr double kTallScreenHeight = 568;

bool isAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c == 0 || c > 0x7f)
            return false;
    return true;
}

// The font the header label is made in: the stock one, the chosen one by its PostScript name, or
// none at all (the stock's own fallback) for a name that cannot be written in ASCII.
runtime::Ref<Object> headerFont(const foundation::Value& settings, Object* stockFont, Float size)
{
    std::string chosen = settingString(settings, "kDateHeaderFont");
    // A value of another kind reads as empty: unusable, so the stock font stays.
    if (chosen == "_default" || chosen.empty())
        return runtime::Ref<Object>(stockFont);
    if (!isAscii(chosen))
        return nullptr;
    return uikit::Font::make(chosen, size);
}

void setFrameY(uikit::View* view, Float y)
{
    if (!view)
        return;
    Rect frame = view->frame();
    frame.origin.y = y;
    view->setFrame(frame);
}

Object* labelWithFontSize(Object* self, Sel cmd, Float size, Point origin, Object* font)
{
    foundation::Value settings = loadSettings();
    if (!settingBool(settings, "enabled"))
        return SBAwayDateView_labelWithFontSize.callPrevious(self, cmd, size, origin, font);
    runtime::Ref<Object> chosen = headerFont(settings, font, size);
    Object* label = SBAwayDateView_labelWithFontSize.callPrevious(self, cmd, size, origin, chosen.get());
    auto* text = dynamic_cast<uikit::Label*>(uikit::asView(label));
    if (!text)
        return label;
    if (settingString(settings, "kDateHeaderFontColor") != "_default") {
        // A theme name only: an "r|g|b" string in the setting leaves the stock colour.
        if (auto color = themeColor(settings, "kDateHeaderFontColor", 1.0))
            text->setTextColor(uikit::Color::make(Float(color->r), Float(color->g), Float(color->b), 1).get());
    }
    Float offset = Float(settingReal(settings, "kDateHeaderFontOffset"));
    if (size > kClockMinimumSize && offset != 0) {
        setFrameY(text, offset);
        processState().timeLabel = label;
    }
    return label;
}

// The track title's place in the flat header: at the bottom of the top bar, above it on a short
// screen with the controls showing.
Float titleY(Float height)
{
    double screen = uikit::Screen::main()->bounds().size.height;
    bool shortScreen = std::fabs(screen - kTallScreenHeight) >= DBL_EPSILON;
    Float s = shortScreen && services::isShowingMediaControls() ? -height : height;
    return processState().topBarHeight - std::trunc(s) - 3;
}

void resizeAndPositionNowPlayingLabels(Object* self, Sel cmd)
{
    SBAwayDateView_resizeAndPositionNowPlayingLabels.callPrevious(self, cmd);
    foundation::Value settings = loadSettings();
    if (!settingBool(settings, "enabled"))
        return;
    Float offset = Float(settingReal(settings, "kDateHeaderFontOffset"));
    if (offset != 0)
        setFrameY(uikit::asView(processState().timeLabel.get()), offset);
    uikit::View* dateView = uikit::asView(self);
    if (!dateView || !settingBool(settings, "kDateHeaderFlat"))
        return;
    std::string title = services::playingTitle(self);
    // A copy: the walk changes frames, never the list, but a label's owner may.
    auto subviews = dateView->subviews();
    for (const auto& view : subviews) {
        auto* label = dynamic_cast<uikit::Label*>(view.get());
        if (!label || label->text().empty())
            continue;
        if (label->text() != title) {
            label->setAlpha(0);
            continue;
        }
        Rect frame = label->frame();
        label->setFrame(quartz::makeRect(frame.origin.x, titleY(frame.size.height), frame.size.width, frame.size.height));
    }
}

void setIsShowingControls(Object* self, Sel cmd, bool showing)
{
    SBAwayDateView_setIsShowingControls.callPrevious(self, cmd, showing);
    foundation::Value settings = loadSettings();
    if (!settingBool(settings, "enabled") || !settingBool(settings, "kDateHeaderDisabled"))
        return;
    ProcessState& state = processState();
    if (settingBool(settings, "kHideStatusBar")) {
        if (uikit::View* bar = uikit::asView(state.statusBar.get()))
            setFrameY(bar, showing ? 0 : -bar->frame().size.height);
    }
    runtime::send(state.topBar.get(), viewMessages().setHidden, !showing);
}

} // namespace

std::vector<HookEntry> dateHeaderHooks()
{
    return {
        replace<&SBAwayDateView_labelWithFontSize>(&labelWithFontSize),
        replace<&SBAwayDateView_resizeAndPositionNowPlayingLabels>(&resizeAndPositionNowPlayingLabels),
        replace<&SBAwayDateView_setIsShowingControls>(&setIsShowingControls),
    };
}

} // namespace ombrel
