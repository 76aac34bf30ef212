/*
 * Finds sheets, buttons and lists in the device's windows and turns them into screen points. visit
 * walks each window parent before children and skips hidden or nearly transparent subtrees, so the
 * last match frontMost sees is the one drawn on top. A point is found by converting a spot in the
 * view's bounds into window coordinates (convertPointTo with nullptr) and adding the window's
 * frame origin. touchedViewAt instead picks one window as the touch router does and hit-tests it;
 * scrollViewAt and touchReachesButton climb superviews from the view it returns.
 */
#include "sim/scenario/OnScreen.h"

#include "host/Device.h"
#include "platform/services/MessageUI.h"
#include "platform/services/social/Social.h"
#include "platform/uikit/ActionSheet.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/NavigationBar.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/Window.h"

#include <functional>

namespace ombrel::sim {

namespace {

// Every view drawn, back to front (a view before its subviews); the last match is the front-most.
void visit(uikit::View& view, const std::function<void(uikit::View&)>& each)
{
    // A view with alpha below 0.01 counts as not drawn, and nothing under it is visited.
    if (view.isHidden() || view.alpha() < 0.01f)
        return;
    each(view);
    for (std::size_t i = 0; i < view.subviews().size(); ++i)
        visit(*view.subviews()[i], each);
}

uikit::View* frontMost(const host::Device& device, const std::function<bool(uikit::View&)>& wanted)
{
    uikit::View* found = nullptr;
    for (uikit::Window* window : device.windows())
        visit(*window, [&](uikit::View& v) {
            if (wanted(v))
                found = &v;
        });
    return found;
}

quartz::Point centreOnScreen(uikit::View& v)
{
    quartz::Rect b = v.bounds();
    // Take the centre of the bounds in window coordinates, then shift it by the window origin. For
    // example, bounds of 100×40 give (50, 20); if the view sits at (10, 200) in a window whose
    // origin is (0, 20), the screen point is (60, 240).
    quartz::Point inWindow = v.convertPointTo({ b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2 }, nullptr);
    // A view that is not in a window gets no offset.
    quartz::Point origin = v.window() ? v.window()->frame().origin : quartz::Point {};
    return { inWindow.x + origin.x, inWindow.y + origin.y };
}

uikit::ActionSheet* frontSheet(const host::Device& device)
{
    return static_cast<uikit::ActionSheet*>(frontMost(device, [](uikit::View& v) {
        auto* sheet = dynamic_cast<uikit::ActionSheet*>(&v);
        // Sheets that are not visible, or that are sliding away, are not touchable and are
        // skipped; sheetOnScreen below matches them anyway.
        return sheet && sheet->isVisible() && !sheet->m_dismissing;
    }));
}

// Message, mail and social sheets alike.
uikit::View* frontComposeSheet(const host::Device& device)
{
    return frontMost(device, [](uikit::View& v) {
        return v.className() == services::kComposeSheetViewClass || v.className() == services::kSocialSheetViewClass;
    });
}

} // namespace

std::vector<std::string> sheetButtonTitles(const host::Device& device)
{
    uikit::ActionSheet* sheet = frontSheet(device);
    return sheet ? sheet->buttonTitles() : std::vector<std::string> {};
}

bool composeSheetShown(const host::Device& device) { return frontComposeSheet(device) != nullptr; }

bool socialSheetShown(const host::Device& device)
{
    uikit::View* sheet = frontComposeSheet(device);
    // Only the front-most compose sheet's class is tested, so a social sheet behind a message
    // sheet gives false.
    return sheet && sheet->className() == services::kSocialSheetViewClass;
}

std::optional<std::string> sheetOnScreen(const host::Device& device)
{
    // Any action sheet drawn, even one that is dismissing, is reported ahead of a compose sheet.
    if (uikit::View* sheet = frontMost(device, [](uikit::View& v) { return dynamic_cast<uikit::ActionSheet*>(&v) != nullptr; })) {
        auto* action = static_cast<uikit::ActionSheet*>(sheet);
        return "an action sheet (\"" + action->m_title + "\")";
    }
    if (frontComposeSheet(device))
        return std::string("a compose sheet");
    return std::nullopt;
}

std::vector<quartz::Rect> screenFramesOfClass(const host::Device& device, const std::string& className)
{
    std::vector<quartz::Rect> frames;
    for (uikit::Window* window : device.windows())
        visit(*window, [&](uikit::View& v) {
            if (v.className() != className)
                return;
            // Both corners of the bounds are converted, and width and height are taken as their
            // differences. The window's own origin is added because every view visited here
            // belongs to that window.
            quartz::Rect b = v.bounds();
            quartz::Point origin = window->frame().origin;
            quartz::Point a = v.convertPointTo(b.origin, nullptr);
            quartz::Point z = v.convertPointTo({ b.origin.x + b.size.width, b.origin.y + b.size.height }, nullptr);
            frames.push_back({ { a.x + origin.x, a.y + origin.y }, { z.x - a.x, z.y - a.y } });
        });
    return frames;
}

std::optional<quartz::Point> sheetButtonPoint(const host::Device& device, const std::string& title)
{
    uikit::ActionSheet* sheet = frontSheet(device);
    if (!sheet)
        return std::nullopt;
    const std::vector<std::string>& titles = sheet->buttonTitles();
    // The first matching title that has a button view gives the point; when buttonView has none
    // for that index, later buttons with the same title are still tried.
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title)
            if (uikit::Button* button = sheet->buttonView(std::int32_t(i)))
                return centreOnScreen(*button);
    return std::nullopt;
}

std::optional<quartz::Point> composeButtonPoint(const host::Device& device, const std::string& title)
{
    uikit::View* sheet = frontComposeSheet(device);
    if (!sheet)
        return std::nullopt;
    uikit::View* button = nullptr;
    // The search stays inside the sheet, and the last button with that title in drawing order is
    // used.
    visit(*sheet, [&](uikit::View& v) {
        if (auto* b = dynamic_cast<uikit::Button*>(&v); b && b->title() == title)
            button = b;
    });
    if (!button)
        return std::nullopt;
    return centreOnScreen(*button);
}

std::optional<quartz::Point> navigationButtonPoint(const host::Device& device, const std::string& title)
{
    uikit::View* button = frontMost(device, [&](uikit::View& v) {
        auto* b = dynamic_cast<uikit::NavigationButton*>(&v);
        return b && b->title() == title;
    });
    if (!button)
        return std::nullopt;
    return centreOnScreen(*button);
}

std::vector<std::string> navigationButtonTitles(const host::Device& device)
{
    std::vector<std::string> titles;
    // Windows and bars are walked in drawing order, so the titles of the front-most bar come last.
    for (uikit::Window* window : device.windows())
        visit(*window, [&](uikit::View& v) {
            if (auto* b = dynamic_cast<uikit::NavigationButton*>(&v))
                titles.push_back(b->title());
        });
    return titles;
}

uikit::View* touchedViewAt(const host::Device& device, quartz::Point p)
{
    // The front-most window that takes touches and holds the point, as the touch router picks it.
    std::vector<uikit::Window*> windows = device.windows();
    // The last window in device.windows() is treated as front-most. The first window that takes
    // touches and holds the point decides: if its hit test finds nothing, the result is null and
    // the windows behind it are not tried.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        uikit::Window* window = *it;
        if (!window->isUserInteractionEnabled() || !quartz::rectContainsPoint(window->frame(), p))
            continue;
        quartz::Point origin = window->frame().origin;
        return window->hitTest({ p.x - origin.x, p.y - origin.y });
    }
    return nullptr;
}

uikit::ScrollView* scrollViewAt(const host::Device& device, quartz::Point p)
{
    // Climbs from the touched view through its superviews to the nearest scroll view; the result
    // is null when there is none or when nothing is touched.
    for (uikit::View* v = touchedViewAt(device, p); v; v = v->superview())
        if (auto* scroll = dynamic_cast<uikit::ScrollView*>(v))
            return scroll;
    return nullptr;
}

bool touchReachesButton(const host::Device& device, quartz::Point p, const std::string& title)
{
    for (uikit::View* v = touchedViewAt(device, p); v; v = v->superview()) {
        // The first button of either kind on the way up decides, so a differently titled button
        // lying over the point gives false.
        if (auto* b = dynamic_cast<uikit::Button*>(v))
            return b->title() == title;
        if (auto* b = dynamic_cast<uikit::NavigationButton*>(v))
            return b->title() == title;
    }
    return false;
}

} // namespace ombrel::sim
