/*
 * Builds the JSON dump of one moment on the device. dumpDevice reads the device state once and
 * turns its hardware, status bar, lock screen and bulletin parts into ordered objects. It then
 * merges in the library's own state object, read through an exported function, and walks every
 * window with dumpView. dumpView recurses through subviews, so the JSON nests the way the view
 * tree does. Extras for each kind of view are picked by dynamic_cast. Because the JSON is ordered,
 * keys come out in the order they are set here.
 */
#include "sim/scenario/Dump.h"

#include "host/Device.h"
#include "host/Trace.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/View.h"
#include "platform/uikit/Window.h"

#include <cstdlib>

namespace ombrel::sim {

using Json = nlohmann::ordered_json;

namespace {

// Every platform float in a view dump goes through this one helper, so rect, point, matrix, alpha
// and colour all change together if it changes.
Json number(quartz::Float value) { return host::decimal(value); }

Json rect(const quartz::Rect& r)
{
    return Json::array({ number(r.origin.x), number(r.origin.y), number(r.size.width), number(r.size.height) });
}

Json point(const quartz::Point& p) { return Json::array({ number(p.x), number(p.y) }); }

// Flattens the 4x4 transform row by row, so element (row, column) lands at index row * 4 + column;
// for example, (3, 1) is index 13.
Json matrix(const quartz::Transform3D& t)
{
    Json out = Json::array();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out.push_back(number(t.at(row, column)));
    }
    return out;
}

// Host values are copied as they are, without number(), unlike the platform-side helpers above.
Json frame(const host::Frame& f) { return Json::array({ f.x, f.y, f.width, f.height }); }
Json colour(const host::Colour& c) { return Json::array({ c.red, c.green, c.blue, c.alpha }); }

// Null when the device reports no status bar; backgroundColor is null when the look has none.
Json statusBar(const std::optional<host::StatusBarLook>& bar)
{
    if (!bar)
        return nullptr;
    return { { "style", bar->style }, { "frame", frame(bar->frame) }, { "hidden", bar->hidden },
        { "backgroundAlpha", bar->backgroundAlpha },
        { "backgroundColor", bar->backgroundColor ? colour(*bar->backgroundColor) : Json(nullptr) } };
}

// Null without a lock screen look. mediaControls and charging come from the device state itself,
// and the rest from the look. Empty image names become null rather than an empty string.
Json lockScreen(const host::DeviceState& s)
{
    if (!s.lockScreen)
        return nullptr;
    const host::LockScreenLook& look = *s.lockScreen;
    Json topBar = nullptr;
    if (look.topBar) {
        Json labels = Json::array();
        for (const host::LabelLook& l : look.topBar->labels)
            labels.push_back({ { "text", l.text }, { "font", l.font }, { "size", l.size }, { "colour", colour(l.colour) },
                { "frame", frame(l.frame) }, { "hidden", l.hidden }, { "alpha", l.alpha } });
        topBar = { { "frame", frame(look.topBar->frame) }, { "alpha", look.topBar->alpha }, { "hidden", look.topBar->hidden },
            { "image", look.topBar->image.empty() ? Json(nullptr) : Json(look.topBar->image) }, { "labels", std::move(labels) } };
    }
    Json charging = nullptr;
    if (look.chargingView)
        charging = { { "frame", frame(*look.chargingView) },
            { "image", look.chargingImage.empty() ? Json(nullptr) : Json(look.chargingImage) } };
    return { { "mediaControls", s.mediaControls }, { "charging", s.charging }, { "topBar", std::move(topBar) },
        { "wallpaperAlpha", look.wallpaperAlpha }, { "chargingView", std::move(charging) },
        { "assistantBar", look.assistantBar ? frame(*look.assistantBar) : Json(nullptr) }, { "plugins", look.plugins } };
}

} // namespace

// Looks up the exported function by name in the loaded library. A missing symbol, a null return,
// or text that is not a JSON object all give nothing. Parsing with exceptions off yields a
// discarded value on bad text, which is_object rejects, so malformed text never throws here.
std::optional<Json> libraryState(const host::Device& device)
{
    using StateFunction = const char* (*)();
    auto function = reinterpret_cast<StateFunction>(device.librarySymbol("ombrelStateJSON"));
    if (!function)
        return std::nullopt;
    const char* text = function();
    if (!text)
        return std::nullopt;
    Json state = Json::parse(text, nullptr, false);
    if (!state.is_object())
        return std::nullopt;
    return state;
}

// Model values (frame, bounds, center, transform, alpha) come first and the presented ones later,
// so a test can tell what the view was set to apart from what is on screen now.
Json dumpView(uikit::View& view)
{
    Json out;
    out["class"] = view.className();
    out["tag"] = view.tag();
    out["frame"] = rect(view.frame());
    out["bounds"] = rect(view.bounds());
    out["center"] = point(view.center());
    out["transform"] = matrix(view.transform());
    out["hidden"] = view.isHidden();
    out["alpha"] = number(view.alpha());
    out["userInteraction"] = view.isUserInteractionEnabled();
    const uikit::Color* background = view.backgroundColor();
    out["backgroundColor"] = background
        ? Json::array({ number(background->red), number(background->green), number(background->blue), number(background->alpha) })
        : Json(nullptr);
    // An image view with no image, or with a nameless one, reports null.
    if (auto* imageView = dynamic_cast<uikit::ImageView*>(&view)) {
        uikit::Image* image = imageView->image();
        out["image"] = image && !image->name().empty() ? Json(image->name()) : Json(nullptr);
    }
    // At most one of "text" or "on" is written: the casts are tried in this order, and the first
    // match wins.
    if (auto* label = dynamic_cast<uikit::Label*>(&view))
        out["text"] = label->text();
    else if (auto* textView = dynamic_cast<uikit::TextView*>(&view))
        out["text"] = textView->text();
    else if (auto* field = dynamic_cast<uikit::TextField*>(&view))
        out["text"] = field->text();
    else if (auto* control = dynamic_cast<uikit::Switch*>(&view))
        out["on"] = control->isOn();
    if (auto* scroll = dynamic_cast<uikit::ScrollView*>(&view))
        out["contentOffset"] = point(scroll->contentOffset());
    if (auto* table = dynamic_cast<uikit::TableView*>(&view)) {
        // The rows on screen, top to bottom: what a person reads in the list.
        Json rows = Json::array();
        for (const uikit::TableView::ShownCell& shown : table->shownCells()) {
            Json row = { { "section", shown.at.section }, { "row", shown.at.row }, { "text", shown.cell->textLabel()->text() } };
            if (uikit::Label* detail = shown.cell->detailTextLabel())
                row["detail"] = detail->text();
            row["highlighted"] = shown.cell->isHighlighted();
            // accessoryType is written, as its integer value, only for cells that have one; "None"
            // leaves the key out.
            if (uikit::TableViewCellAccessoryType accessory = shown.cell->accessoryType(); accessory != uikit::TableViewCellAccessoryType::None)
                row["accessoryType"] = static_cast<std::int32_t>(accessory);
            rows.push_back(std::move(row));
        }
        out["rows"] = std::move(rows);
    }
    quartz::Presentation presented = view.presentation();
    out["presented"] = { { "frame", rect(presented.frame()) }, { "opacity", number(presented.opacity) },
        { "transform", matrix(presented.transform) } };
    Json subviews = Json::array();
    // Recursion goes as deep as the view tree, and children keep subviews() order, back to front.
    for (const auto& subview : view.subviews())
        subviews.push_back(dumpView(*subview));
    out["subviews"] = std::move(subviews);
    return out;
}

// The state is copied once, so every field below comes from the same snapshot.
Json dumpDevice(const host::Device& device)
{
    host::DeviceState deviceState = device.state();
    Json out;
    out["time"] = deviceState.time;
    out["locked"] = deviceState.locked;
    out["passcodeKeypadShown"] = deviceState.passcodeKeypadShown;
    out["frontApplication"] = deviceState.frontApplication ? Json(*deviceState.frontApplication) : Json(nullptr);
    Json torch = Json::object();
    for (const auto& [camera, mode] : deviceState.torches)
        torch[camera] = mode;
    out["hardware"] = { { "torch", std::move(torch) }, { "brightness", deviceState.brightness },
        { "brightnessOverlay", deviceState.brightnessOverlayShown }, { "wifi", deviceState.wifi },
        { "bluetooth", deviceState.bluetooth }, { "airplaneMode", deviceState.airplaneMode },
        { "doNotDisturb", deviceState.doNotDisturb } };
    out["statusBar"] = statusBar(deviceState.statusBar);
    out["lockScreen"] = lockScreen(deviceState);

    Json shown = Json::array();
    for (const host::ShownBulletin& b : deviceState.bulletins)
        shown.push_back({ { "kind", b.alert ? "alert" : "bulletin" }, { "app", b.app }, { "title", b.title },
            { "message", b.message }, { "floating", b.floating } });
    Json list = nullptr;
    if (const auto& l = deviceState.bulletinList)
        list = { { "frame", Json::array({ l->x, l->y, l->width, l->height }) }, { "hidden", l->hidden }, { "alpha", l->alpha } };
    // count is the number of shown bulletins, the same as the length of "shown".
    out["bulletins"] = { { "count", shown.size() }, { "shown", std::move(shown) }, { "list", std::move(list) } };

    // The keys are seeded with null so the dump has a fixed set of keys in a fixed order even with
    // no library loaded. Library values overwrite these in place and keep their position, and
    // unseeded keys are appended after them. lockView is lifted out to the top level instead.
    Json state = { { "initialised", nullptr }, { "lockScreen", nullptr }, { "unlockInProgress", nullptr },
        { "responderGuard", nullptr }, { "pendingApplication", nullptr }, { "topBarHeight", nullptr }, { "socialSheet", nullptr }, { "socialHostingView", nullptr },
        { "systemVersion", nullptr } };
    Json lockView = nullptr;
    if (auto library = libraryState(device)) {
        for (auto& [key, value] : library->items()) {
            if (key == "lockView")
                lockView = value;
            else
                state[key] = value;
        }
    }
    out["state"] = std::move(state);
    out["lockView"] = std::move(lockView);

    Json windows = Json::array();
    // Windows are dumped in the order device.windows() gives them.
    for (uikit::Window* window : device.windows())
        windows.push_back(dumpView(*window));
    out["windows"] = std::move(windows);
    return out;
}

} // namespace ombrel::sim
