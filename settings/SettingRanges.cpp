#include "settings/SettingRanges.h"

#include <array>

namespace ombrel {

namespace {

// Wide on purpose: every value a settings pane could offer and a person could mean stays. Past the
// ends, sizes read as the default (a thumb or icon of no size, or wider than the screen, is nothing
// a finger can use), and so does the clock's offset (past a screen away there is no clock to see);
// everything else reads as the end it passed, so a value pushed further the same way never moves
// anything back the other way. Margins are ranged by what they are alone: where a
// margin crowds another setting (the icon row down onto the lock buttons, the thumb past the screen's
// edge, crossed lock buttons) the layout stops it at the last place that still works.
constexpr std::array<SettingRange, 12> kRanges = { {
    { "kLockButtonsAlpha", 0, 1, PastTheEnds::Nearest, "an opacity" },
    { "kTrackAlpha", 0, 1, PastTheEnds::Nearest, "an opacity" },
    { "kIconOpacity", 0, 1, PastTheEnds::Nearest, "an opacity" },
    { "kDateHeaderAlpha", 0, 1, PastTheEnds::Nearest, "an opacity" },
    { "kDateHeaderFontOffset", -kTallestScreen, kTallestScreen, PastTheEnds::Default,
        "the clock label moved at most a screen's height either way; further leaves no clock to see, so it stays in place" },
    { "kTrackSize", 5, kScreenWidth, PastTheEnds::Default, "a thumb from a few points up to the screen's width" },
    { "kIconSize", 10, kScreenWidth / 2, PastTheEnds::Default,
        "an icon a finger can find, up to half the width so both lock buttons fit side by side" },
    { "kTrackMarginBottom", 0, kTallestScreen, PastTheEnds::Nearest,
        "the thumb's gap to the bottom edge, within the screen; the thumb is kept on the screen" },
    { "kTrackSideMargin", 0, kScreenWidth / 2, PastTheEnds::Nearest,
        "the inset of each end of the thumb's travel, within its half of the screen; the buttons never cross" },
    { "kSideViewSlideInWidth", 0, kScreenWidth / 2, PastTheEnds::Nearest,
        "an edge strip within its half of the screen, so the strips never meet" },
    { "kTrackSliderGrabSize", 0, kScreenWidth, PastTheEnds::Nearest, "read by nothing today; a grab size within the screen's width" },
    { "kIconMargin", -kTallestScreen, kTallestScreen, PastTheEnds::Nearest,
        "the space between the icon row and the thumb, a screen's height either way; the row stops on the screen and clear of the lock buttons" },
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
