// The date header's labels as the stock date view makes them, under each font, colour and offset
// setting; the clock kept at its offset after the music layout; the hidden header coming back with
// the music controls.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/uikit/Label.h"
#include "tests/appearance/AppearanceFixture.h"

using namespace appearancetest;

namespace {

using DateHeader = AppearanceFixture;

// The label the date view makes (and keeps), held here too: the maker hands it over autoreleased.
runtime::Ref<uikit::Label> makeLabel(Object* dateView, Float size, const char* font)
{
    runtime::AutoreleasePool pool;
    auto stockFont = uikit::Font::make(font, size);
    Object* made = runtime::send<Object*>(dateView, Sel("labelWithFontSize:origin:fontName:"), size, quartz::Point { 0, 4 }, stockFont.get());
    return runtime::Ref<uikit::Label>(dynamic_cast<uikit::Label*>(uikit::asView(made)));
}

TEST_F(DateHeader, LabelsTakeTheChosenFontColourAndTheClockItsOffset)
{
    boot();
    Object* date = dateView();
    ASSERT_NE(date, nullptr);
    struct Colour {
        Float r, g, b, a;
    };
    const Colour white { 1, 1, 1, 1 };
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> settings;
        Float size;
        const char* fontName; // what the label is made in ("" for no name: the stock's fallback)
        Colour colour;
        Float y;
    } cases[] = {
        { "stock", {}, 64, "LockClock-Light", white, 4 },
        { "font by name", { { "kDateHeaderFont", "Chalkduster" } }, 64, "Chalkduster", white, 4 },
        { "a name that is not ASCII", { { "kDateHeaderFont", "Ch\xc3\xa4lk" } }, 17, "", white, 4 },
        { "theme colour", { { "kDateHeaderFontColor", "_red" } }, 17, "LockClock-Light", { 0.780f, 0.200f, 0.137f, 1 }, 4 },
        { "a colour string is not a theme", { { "kDateHeaderFontColor", "0.5|0.5|0.5" } }, 17, "LockClock-Light", white, 4 },
        { "an unknown theme", { { "kDateHeaderFontColor", "_chartreuse" } }, 17, "LockClock-Light", white, 4 },
        { "clock moved", { { "kDateHeaderFontOffset", "25" } }, 64, "LockClock-Light", white, 25 },
        { "the date is never moved", { { "kDateHeaderFontOffset", "25" } }, 17, "LockClock-Light", white, 4 },
        { "60 points is not the clock", { { "kDateHeaderFontOffset", "25" } }, 60, "LockClock-Light", white, 4 },
        { "negative offset", { { "kDateHeaderFontOffset", "-30" } }, 64, "LockClock-Light", white, -30 },
        { "turned off", { { "enabled", "false" }, { "kDateHeaderFont", "Chalkduster" }, { "kDateHeaderFontColor", "_red" }, { "kDateHeaderFontOffset", "25" } },
            64, "LockClock-Light", white, 4 },
    };
    for (const auto& c : cases) {
        resetSettings();
        set(c.settings);
        runtime::Ref<uikit::Label> label = makeLabel(date, c.size, "LockClock-Light");
        ASSERT_NE(label, nullptr) << c.what;
        ASSERT_NE(label->font(), nullptr) << c.what;
        if (*c.fontName)
            EXPECT_EQ(label->font()->name, c.fontName) << c.what;
        else
            EXPECT_NE(label->font()->name, "Ch\xc3\xa4lk") << c.what;
        EXPECT_FLOAT_EQ(label->font()->pointSize, c.size) << c.what;
        uikit::Color* colour = label->textColor();
        ASSERT_NE(colour, nullptr) << c.what;
        EXPECT_NEAR(colour->red, c.colour.r, 1e-3) << c.what;
        EXPECT_NEAR(colour->green, c.colour.g, 1e-3) << c.what;
        EXPECT_NEAR(colour->blue, c.colour.b, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(colour->alpha, c.colour.a) << c.what;
        EXPECT_FLOAT_EQ(label->frame().origin.y, c.y) << c.what;
        label->removeFromSuperview();
    }
}

// An offset that is huge or not a number reads as no offset: the clock stays where the stock put it.
TEST_F(DateHeader, UnusableOffsetsLeaveTheClockInPlace)
{
    boot();
    for (const char* offset : { "1e30", "-1e30", "nan", "100000" }) {
        resetSettings();
        storeSettings([&] {
            foundation::Value s = storedSettings();
            s.set("kDateHeaderFontOffset", foundation::Value::real(std::strtod(offset, nullptr)));
            return s;
        }());
        runtime::Ref<uikit::Label> clock = makeLabel(dateView(), 64, "LockClock-Light");
        ASSERT_NE(clock, nullptr);
        EXPECT_FLOAT_EQ(clock->frame().origin.y, 4) << offset;
        clock->removeFromSuperview();
    }
}

TEST_F(DateHeader, TheClockKeepsItsOffsetAfterTheMusicLayout)
{
    makeRoot();
    set({ { "kDateHeaderFontOffset", "25" } });
    boot();
    runtime::Ref<uikit::Label> clock = makeLabel(dateView(), 64, "LockClock-Light");
    ASSERT_NE(clock, nullptr);
    clock->setFrame(quartz::makeRect(0, 50, 320, 68)); // as a stock layout might move it
    runtime::send(dateView(), Sel("resizeAndPositionNowPlayingLabels"));
    EXPECT_FLOAT_EQ(clock->frame().origin.y, 25);
    EXPECT_FLOAT_EQ(clock->frame().size.height, 68);
    set({ { "enabled", "false" } });
    clock->setFrame(quartz::makeRect(0, 50, 320, 68));
    runtime::send(dateView(), Sel("resizeAndPositionNowPlayingLabels"));
    EXPECT_FLOAT_EQ(clock->frame().origin.y, 50);
}

// With the header disabled it shows only while the music controls do; with the status bar hidden
// too, the status bar comes back for them and goes again after.
TEST_F(DateHeader, TheDisabledHeaderShowsWithTheMusicControls)
{
    makeRoot();
    set({ { "kDateHeaderDisabled", "true" }, { "kHideStatusBar", "true" } });
    boot();
    auto* bar = uikit::asView(topBar());
    uikit::View* status = statusBar();
    ASSERT_TRUE(bar && status);
    EXPECT_TRUE(bar->isHidden()) << "hidden at set-up";
    device->setMediaControlsShowing(true);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(status->frame().origin.y, 0);
    device->setMediaControlsShowing(false);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(status->frame().origin.y, -status->frame().size.height);
    set({ { "kHideStatusBar", "false" } });
    device->setMediaControlsShowing(true);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(status->frame().origin.y, -status->frame().size.height) << "the status bar is left where it is";
}

} // namespace

namespace {

// In music mode the flat header shows only the track's title, at the bottom of the top bar on the
// tall screen and below it on the short one (while the controls show).
TEST_F(DateHeader, TheFlatHeaderShowsOnlyTheTitleWhereTheScreenHasRoom)
{
    struct Case {
        const char* profile;
        bool tall;
    } cases[] = { { "iphone4s-5.1.1", false }, { "iphone5-6.1", true } };
    for (const auto& c : cases) {
        freshRoot(c.profile);
        setSetting("kDateHeaderFlat", "true");
        auto check = [&] {
            boot();
            device->wait(1);
            const Float T = libraryState()["topBarHeight"].get<Float>();
            device->setMediaControlsShowing(true);
            device->wait(1);
            const std::string title = runtime::send<std::string>(dateView(), Sel("title"));
            int titles = 0, others = 0;
            for (const auto& view : uikit::asView(dateView())->subviews()) {
                auto* label = dynamic_cast<uikit::Label*>(view.get());
                if (!label || label->text().empty())
                    continue;
                if (label->text() != title) {
                    others += label->alpha() == 0 ? 1 : -100;
                    continue;
                }
                const Float h = label->frame().size.height;
                const Float expected = c.tall ? T - h - 3 : T + h - 3;
                titles += label->frame().origin.y == expected ? 1 : -100;
            }
            std::exit(T == 96 && !title.empty() && titles == 1 && others >= 2 ? 0 : 1);
        };
        ASSERT_EXIT(check(), ::testing::ExitedWithCode(0), "") << c.profile;
    }
}

} // namespace

namespace {

// Settings of the wrong kind, as another program could write them: nothing crashes, and where a
// value cannot be used the stock look stays.
TEST_F(DateHeader, SettingsOfTheWrongKindKeepTheStockLook)
{
    boot();
    foundation::Value s = storedSettings();
    s.set("kDateHeaderFont", foundation::Value::integer(5));
    s.set("kDateHeaderFontColor", foundation::Value::array({ foundation::Value::string("_red") }));
    s.set("kDateHeaderFontOffset", foundation::Value::string("not a number"));
    s.set("kDateHeaderFlat", foundation::Value::dictionary());
    s.set("kTrackSize", foundation::Value::string("huge"));
    s.set("kHideStatusBar", foundation::Value::data({ 1, 2, 3 }));
    storeSettings(s);
    runtime::Ref<uikit::Label> clock = makeLabel(dateView(), 64, "LockClock-Light");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->font()->name, "LockClock-Light");
    EXPECT_FLOAT_EQ(clock->textColor()->red, 1);
    EXPECT_FLOAT_EQ(clock->frame().origin.y, 4);
    runtime::send(dateView(), Sel("resizeAndPositionNowPlayingLabels"));
    runtime::send(topBar(), Sel("setFrame:"), quartz::makeRect(0, 20, 320, 96));
    EXPECT_EQ(frameOf(topBar()).origin.y, 20);
    Object* list = bulletinListView();
    runtime::send(list, Sel("setFrame:"), quartz::makeRect(0, 200, 320, 50));
    Rect fitted = frameOf(list);
    EXPECT_EQ(fitted.origin.y, 116);
    EXPECT_GE(fitted.size.height, 0);
    EXPECT_LE(fitted.origin.y + fitted.size.height, 480);
}

} // namespace
