/*
 * Collects what the lock screen shows by walking the device's view trees and reading the library's
 * own report. lockViews searches every window depth-first for views of the lock view class, and
 * lockViewSubviews filters the direct subviews of the first match by tag. sidePanels reads a JSON
 * description of the left and right panels from a library function or, failing that, from the
 * library state, and turns it into SidePanel values. The remaining helpers test for an on-screen
 * slider, read a true Boolean from a dump, and format a point.
 */
#include "sim/scenario/invariants/LockScreenLook.h"

#include "core/SystemNames.h"
#include "platform/uikit/Window.h"
#include "sim/scenario/Dump.h"
#include "sim/scenario/OnScreen.h"

namespace ombrel::sim {

namespace {

// The search is pre-order. A matching view is recorded before its own subviews are searched, and
// the window's class name is passed down unchanged to every level.
void findLockViews(uikit::View& view, const std::string& window, std::vector<std::pair<uikit::View*, std::string>>& found)
{
    for (const auto& sub : view.subviews()) {
        if (sub->className() == ombrel::kLockViewClassName)
            found.emplace_back(sub.get(), window);
        findLockViews(*sub, window, found);
    }
}

} // namespace

std::vector<std::pair<uikit::View*, std::string>> lockViews(const host::Device& device)
{
    std::vector<std::pair<uikit::View*, std::string>> found;
    // Windows are taken in the order device.windows() yields them, so the first entry is the first
    // match in the first window holding a lock view.
    for (uikit::Window* window : device.windows())
        findLockViews(*window, window->className(), found);
    return found;
}

std::vector<uikit::View*> lockViewSubviews(const host::Device& device, std::int32_t tag)
{
    std::vector<uikit::View*> found;
    auto views = lockViews(device);
    // Only the first lock view is searched, and only its direct children. With no lock view the
    // result is empty.
    if (!views.empty())
        for (const auto& sub : views.front().first->subviews())
            if (sub->tag() == tag)
                found.push_back(sub.get());
    return found;
}

std::vector<SidePanel> sidePanels(const host::Device& device)
{
    std::vector<SidePanel> found;
    using SideViewsFunction = const char* (*)();
    auto function = reinterpret_cast<SideViewsFunction>(device.librarySymbol("ombrelSideViewsJSON"));
    const char* text = function ? function() : nullptr;
    // Parsing without exceptions turns malformed text into a discarded value. That value fails the
    // is_object check below, so the result is empty.
    nlohmann::ordered_json sides = text ? nlohmann::ordered_json::parse(text, nullptr, false) : nlohmann::ordered_json();
    if (!text) // a library without the short form (a stand-in) may still report them in its state
        if (auto state = libraryState(device))
            sides = (*state)["sideViews"];
    if (!sides.is_object() || !sides["width"].is_number())
        return found;
    for (const char* side : { "left", "right" }) {
        const nlohmann::ordered_json& p = sides[side];
        // Each side is taken only if it has a class string and a four-element frame. The order
        // left then right gives at most two entries, left first.
        if (!p.is_object() || !p["class"].is_string() || !p["frame"].is_array() || p["frame"].size() != 4)
            continue;
        const nlohmann::ordered_json& f = p["frame"];
        // The frame is read as origin (f[0], f[1]) and size (f[2], f[3]). Both panels share the
        // same width.
        found.push_back({ std::string(side) == "left", p["class"].get<std::string>(),
            { { f[0].get<float>(), f[1].get<float>() }, { f[2].get<float>(), f[3].get<float>() } }, sides["width"].get<double>() });
    }
    return found;
}

// Any UISlider found on screen counts.
bool brightnessPanelShown(const host::Device& device) { return !screenFramesOfClass(device, "UISlider").empty(); }

bool dumpFlag(const nlohmann::ordered_json& object, const char* key)
{
    auto at = object.find(key);
    // A missing key, a non-Boolean value and false all yield false.
    return at != object.end() && at->is_boolean() && at->get<bool>();
}

std::string pointText(quartz::Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

} // namespace ombrel::sim
