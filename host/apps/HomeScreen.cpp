/*
 * Builds the windows that show once the lock screen is gone: the home screen, with the wallpaper
 * and one icon per installed application placed on a four-column grid, and a single window for the
 * application in front. Both windows are kept in a process-lifetime Screens record, so
 * showApplicationWindow and hideApplicationWindow replace or drop only the application window. The
 * icons are made by sending messages to the registered SBIconController and SBIconView classes, so
 * makeHomeScreen must run after those are registered.
 */
#include "host/apps/HomeScreen.h"
#include "host/SpringBoard.h"
#include "host/statusbar/StatusBar.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"

namespace host {

using runtime::Object;
using runtime::Sel;

namespace {

// The home screen's grid: four columns of 76 points from x = 16, rows of 88 points below the
// status bar, as the phone lays out its icons.
constexpr float kGridLeft = 16, kGridTop = kStatusBarHeight + 9, kColumnWidth = 76, kRowHeight = 88;
constexpr int kColumns = 4;

struct Screens {
    // Holding the references keeps the windows alive; clearing one releases that window.
    runtime::Ref<uikit::Window> home, application;
};

Screens& screens()
{
    static Screens* made = new Screens; // lives as long as the process, like SpringBoard's
    return *made;
}

runtime::Ref<uikit::Window> makeWindow(float level)
{
    runtime::Ref<uikit::Window> window = uikit::Window::make(uikit::Screen::main()->bounds());
    window->setWindowLevel(level);
    return window;
}

runtime::Ref<uikit::View> makeIconView(const std::string& bundleIdentifier)
{
    // The selectors are made once and reused on every call.
    static const Sel shared("sharedInstance"), forIdentifier("applicationIconForDisplayIdentifier:"),
        initWithDefaultSize("initWithDefaultSize"), setIcon("setIcon:");
    runtime::Class* iconViewClass = runtime::lookUpClass("SBIconView");
    // Without a registered icon view class no icon can be made, and the caller stops placing
    // icons.
    if (!iconViewClass)
        return nullptr;
    Object* controller = runtime::send<Object*>(runtime::lookUpClass("SBIconController"), shared);
    // The icon comes from the controller's _iconModel, looked up by the application's identifier.
    Object* icon = runtime::send<Object*>(runtime::ivarObject(controller, "_iconModel"), forIdentifier, bundleIdentifier);
    // The fresh reference is released at the end of the function; the Ref made from the init
    // result holds the view from then on.
    runtime::Ref<Object> fresh = runtime::alloc(iconViewClass);
    Object* made = runtime::send<Object*>(fresh.get(), initWithDefaultSize);
    runtime::send(made, setIcon, icon);
    return runtime::Ref<uikit::View>(static_cast<uikit::View*>(made));
}

runtime::Ref<uikit::Label> makeLabel(quartz::Rect frame, runtime::Ref<uikit::Font> font, uikit::Color* colour, std::string text)
{
    runtime::Ref<uikit::Label> label = uikit::Label::make(frame);
    label->setFont(font.get());
    label->setTextColor(colour);
    label->setTextAlignment(1);
    label->setText(std::move(text));
    return label;
}

} // namespace

std::string wallpaperImageName()
{
    // The height is in points: a 568-point screen gets "Wallpaper-568h", a 480-point one
    // "Wallpaper".
    return uikit::Screen::main()->bounds().size.height >= 568 ? "Wallpaper-568h" : "Wallpaper";
}

void makeHomeScreen()
{
    Screens& s = screens();
    s.home = makeWindow(uikit::UIWindowLevelNormal);
    quartz::Rect bounds = s.home->bounds();
    auto wallpaper = uikit::ImageView::make(bounds);
    wallpaper->setImage(uikit::Image::named(wallpaperImageName()).get());
    s.home->addSubview(wallpaper.get());
    int index = 0;
    for (const InstalledApplication& app : springBoard().profile.applications) {
        runtime::Ref<uikit::View> icon = makeIconView(app.bundleIdentifier);
        // A missing icon view class gives null for every application, so the loop stops at the
        // first.
        if (!icon)
            break;
        quartz::Rect f = icon->frame();
        // The index fills rows left to right: the sixth application, index 5, sits in column 1 of
        // row 1, at x = 16 + 76 = 92 and y = kGridTop + 88.
        icon->setFrame(quartz::makeRect(kGridLeft + float(index % kColumns) * kColumnWidth,
            kGridTop + float(index / kColumns) * kRowHeight, f.size.width, f.size.height));
        s.home->addSubview(icon.get());
        ++index;
    }
    s.home->setHidden(false);
}

void showApplicationWindow(const std::string& bundleIdentifier)
{
    const InstalledApplication* app = springBoard().profile.application(bundleIdentifier);
    // An identifier the profile does not list leaves whatever window is showing as it is.
    if (!app)
        return;
    Screens& s = screens();
    // The previous window is hidden before its reference is replaced, which releases it.
    if (s.application)
        s.application->setHidden(true);
    // One level above the home screen, so the application covers it.
    s.application = makeWindow(uikit::UIWindowLevelNormal + 1);
    quartz::Rect bounds = s.application->bounds();
    float w = bounds.size.width, h = bounds.size.height;
    s.application->setBackgroundColor(uikit::Color::make(0.94f, 0.94f, 0.96f, 1).get());
    auto titleBar = uikit::View::make(quartz::makeRect(0, kStatusBarHeight, w, 44));
    titleBar->setBackgroundColor(uikit::Color::make(0.42f, 0.5f, 0.6f, 1).get());
    titleBar->addSubview(makeLabel(quartz::makeRect(0, 0, w, 44), uikit::Font::boldSystemFont(20), uikit::Color::whiteColor(), app->displayName).get());
    s.application->addSubview(titleBar.get());
    // A 114-point square centred across and raised from the middle: on a 320 by 568 screen its
    // corner is at 103, 194.
    auto icon = uikit::ImageView::make(quartz::makeRect(w / 2 - 57, h / 2 - 90, 114, 114));
    icon->setImage(uikit::Image::named("AppIcon-" + bundleIdentifier).get());
    s.application->addSubview(icon.get());
    // The name sits 12 points below the icon, whose bottom edge is at h / 2 + 24.
    s.application->addSubview(makeLabel(quartz::makeRect(0, h / 2 + 36, w, 30), uikit::Font::boldSystemFont(22),
        uikit::Color::make(0.2f, 0.2f, 0.25f, 1).get(), app->displayName).get());
    s.application->setHidden(false);
}

void hideApplicationWindow()
{
    Screens& s = screens();
    // Calling this with no application window is harmless: the check skips the hide and the
    // reference is already empty.
    if (s.application)
        s.application->setHidden(true);
    s.application = nullptr;
}

} // namespace host
