#include "settings/SettingRanges.h"

#include <array>

namespace ombrel {

namespace {

// Wide on purpose: every value a settings pane could offer and a person could mean stays; what is
// left out are values that only hand edits, syncing or damage produce (negative sizes, zero-sized
// thumbs, margins past the screen, opacities past 1), which leave nothing a finger can use.
constexpr std::array<SettingRange, 12> kRanges = { {
    { "kLockButtonsAlpha", 0, 1, "an opacity" },
    { "kTrackAlpha", 0, 1, "an opacity" },
    { "kIconOpacity", 0, 1, "an opacity" },
    { "kDateHeaderAlpha", 0, 1, "an opacity" },
    { "kDateHeaderFontOffset", -kTallestScreen, kTallestScreen, "the clock label moved at most a screen's height either way" },
    { "kTrackSize", 5, kScreenWidth, "a thumb from a few points up to the screen's width" },
    { "kIconSize", 10, kScreenWidth / 2, "an icon a finger can find, up to half the width so both lock buttons fit side by side" },
    { "kTrackMarginBottom", 0, kTallestScreen, "the thumb's gap to the bottom edge, within the screen" },
    { "kTrackSideMargin", 0, kScreenWidth / 2, "the inset of each end of the thumb's travel, within its half of the screen" },
    { "kSideViewSlideInWidth", 0, kScreenWidth / 2, "an edge strip within its half of the screen, so the strips never meet" },
    { "kTrackSliderGrabSize", 0, kScreenWidth, "read by nothing today; a grab size within the screen's width" },
    { "kIconMargin", 0, kTallestScreen, "the space around the icon row, within the screen" },
} };

} // namespace

std::span<const SettingRange> settingRanges() { return kRanges; }

const SettingRange* settingRange(std::string_view key)
{
    for (const SettingRange& range : kRanges)
        if (key == range.key)
            return &range;
    return nullptr;
}

} // namespace ombrel
