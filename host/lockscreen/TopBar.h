#pragma once
// The lock screen's top bar: "TPLCDBar" (an image view: its background image, "shadowImage"
// class method Object*() for the shadow under it, own "setImage:" void(Object*), "setAlpha:"
// void(Float), "setFrame:" void(Rect)) and the "SBAwayDateView" it holds: the clock
// (kClockFontSize points) and the date (kDateFontSize), made with
// "labelWithFontSize:origin:fontName:" Object*(Float, Point, Object* font). The font name travels
// as a "UIFont" of that name and of the label's size (nil: the system font).
//
// Music mode: "setIsShowingControls:" void(bool) YES makes the title, artist and album labels
// of the playing song and lays them out with "resizeAndPositionNowPlayingLabels" void() under the
// clock, where the date was (hidden meanwhile); NO removes them and shows the date again. "title"
// std::string() is the playing song's title.

#include "host/lockscreen/NowPlaying.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

namespace host {

inline constexpr float kClockFontSize = 64; // the phone's clock: larger than any other header label
inline constexpr float kDateFontSize = 17;
inline constexpr const char* kClockFontName = "LockClock-Light";

class LCDBar : public uikit::ImageView {
public:
    static void registerClass();
};

class DateView : public uikit::View {
public:
    static void registerClass();

    void updateClock(); // from the device's wall clock, in UTC

    runtime::Ref<uikit::View> timeLabel;
    runtime::Ref<uikit::View> dateLabel;
    runtime::Ref<uikit::View> titleLabel;  // now playing, with media controls
    runtime::Ref<uikit::View> artistLabel;
    runtime::Ref<uikit::View> albumLabel;
    NowPlaying song;                       // read when the controls come up
    bool showingControls = false;
};

} // namespace host
