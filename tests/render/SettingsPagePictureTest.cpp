// A settings page as the renderer draws it: the edge strip's slider with its value written right of
// the slider's end when the library is loaded in the Settings application, and over the track's
// left end on the stock list cell; each checked inside the frames of the slider and its label.
#include "platform/uikit/Label.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/Window.h"
#include "sim/render/Renderer.h"
#include "tests/prefs/PaneFixture.h"
#include "tests/render/PixelDifference.h"

namespace {

using ombrel::sim::Picture;
using quartz::Rect;

struct SettingsPagePicture : prefstest::PaneFixture {
    // Made before boot, as the command does: views made from artwork take its size.
    ombrel::sim::Renderer renderer { ombrel::sim::defaultArtworkFolder() };

    Picture shot() { return renderer.render(app->windows(), { 320, 568 }); }

    uikit::Slider* slider() const
    {
        std::vector<uikit::View*> views;
        for (uikit::Window* w : app->windows())
            views.push_back(w);
        while (!views.empty()) {
            uikit::View* v = views.back();
            views.pop_back();
            if (auto* s = dynamic_cast<uikit::Slider*>(v))
                return s;
            for (const auto& sub : v->subviews())
                views.push_back(sub.get());
        }
        return nullptr;
    }
    // Pixels of text (near black) inside the rectangle (points, 2 pixels a point).
    static int textPixels(const Picture& p, Rect r)
    {
        int count = 0;
        for (int y = int(r.origin.y * 2); y < int((r.origin.y + r.size.height) * 2); ++y)
            for (int x = int(r.origin.x * 2); x < int((r.origin.x + r.size.width) * 2); ++x) {
                std::uint32_t px = p.at(x, y);
                if (((px >> 16) & 0xff) < 70 && ((px >> 8) & 0xff) < 70 && (px & 0xff) < 70)
                    ++count;
            }
        return count;
    }
    // The slider's frame on screen, and the part of it the stock value label covers.
    Rect sliderOnScreen() { return rendertest::onScreen(*slider()); }
};

TEST_F(SettingsPagePicture, TheSliderValueIsWrittenRightOfTheSlider)
{
    open({ "Ombrel", "Side Views" });
    ASSERT_NE(slider(), nullptr);
    uikit::Label* label = nullptr;
    for (const auto& sub : slider()->subviews())
        if (auto* l = dynamic_cast<uikit::Label*>(sub.get()))
            label = l;
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->text(), "10");
    Picture picture = shot();
    const Rect value = rendertest::onScreen(*label);
    const Rect track = sliderOnScreen();
    EXPECT_GE(value.origin.x, track.origin.x + track.size.width) << "the value stands beside the slider's end";
    EXPECT_GT(textPixels(picture, value), 40);
    EXPECT_EQ(textPixels(picture, Rect { track.origin, { 30, track.size.height } }), 0) << "nothing written over the track";
}

TEST_F(SettingsPagePicture, TheStockCellWritesTheValueOverTheTrack)
{
    boot(true);
    open({ "Ombrel", "Side Views" });
    ASSERT_NE(slider(), nullptr);
    Picture picture = shot();
    const Rect track = sliderOnScreen();
    EXPECT_GT(textPixels(picture, Rect { track.origin, { 30, track.size.height } }), 40);
    EXPECT_EQ(textPixels(picture, Rect { { track.origin.x + track.size.width, track.origin.y }, { 60, track.size.height } }), 0);
}

} // namespace
