// Side panels: most sequences first choose the side panels (the delivered plug-ins, none, or one
// not installed) and relock, so the lock view loads them. Panels are then pulled in from both edges
// by drags that stop at and around the release thresholds, tapped (rows, beside the panel),
// scrolled, and the sheets they bring up answered. A sheet up is answered often (a person seldom
// leaves one), an open panel is used more often than not, and a parked one is pulled now and then.
#include "sim/fuzz/families/FuzzFamily.h"

#include "plugins/PluginIdentifiers.h"
#include "sim/scenario/OnScreen.h"
#include "sim/scenario/invariants/LockScreenLook.h"

#include <algorithm>

namespace ombrel::sim {

namespace {

void planPull(FuzzContext& c, const host::Device& device)
{
    std::vector<SidePanel> panels = sidePanels(device);
    const SidePanel& p = panels[c.pick(panels.size())];
    const double W = p.lockViewWidth, w = p.frame.size.width, H = device.state().screenHeight;
    // Down in the edge strip, then moves toward a stop at, just around or past the threshold where
    // a release closes instead of opening (a quarter of the panel in), or at the open position.
    FuzzPoint at { p.left ? (c.chance(0.2) ? 0 : c.uniform(0, 10)) : (c.chance(0.2) ? W : c.uniform(W - 10, W)), c.uniform(H * 0.15, H * 0.85) };
    const double threshold = p.left ? w * 0.25 : W - w * 0.25, open = p.left ? w : W - w;
    const double stops[] = { threshold, threshold - 0.5, threshold + 0.5, open, p.left ? open + 30 : open - 30,
        p.left ? c.uniform(0, w) : c.uniform(W - w, W), c.uniform(0, W) };
    const double stop = stops[c.pick(std::size(stops))];
    c.queue(c.touch("down", at));
    const FuzzPoint from = at;
    for (int i = 1, moves = 1 + int(c.pick(6)); i <= moves; ++i) {
        c.queue("wait " + numberText(kFrameTime));
        c.queue(c.touch("move", { from.x + (stop - from.x) * i / moves, from.y + c.uniform(-4, 4) }));
    }
    double end = c.uniform(0, 1);
    if (end < 0.75) {
        c.queue(c.touch("up", c.finger));
    } else if (end < 0.88) {
        c.queue("cancel");
        c.down = false;
    } // else the finger stays down
}

std::optional<std::string> panelLine(FuzzContext& c, const host::Device& device)
{
    if (c.down)
        return std::nullopt;
    if (composeSheetShown(device))
        return std::string(c.chance(0.6) ? "compose send" : "compose cancel");
    std::vector<std::string> titles = sheetButtonTitles(device);
    std::erase_if(titles, [](const std::string& t) { return t.empty() || t.front() == ' ' || t.back() == ' '; });
    if (!titles.empty())
        return "sheet " + titles[c.pick(titles.size())];
    std::vector<SidePanel> panels = sidePanels(device);
    if (panels.empty())
        return std::nullopt;
    auto showing = std::find_if(panels.begin(), panels.end(), [](const SidePanel& p) { return p.showing(); });
    if (showing == panels.end()) {
        planPull(c, device);
        return c.takeQueued();
    }
    const quartz::Rect f = showing->frame;
    const double H = device.state().screenHeight;
    const bool onList = quartz::rectContainsPoint(f, { quartz::Float(c.finger.x), quartz::Float(c.finger.y) })
        && scrollViewAt(device, { quartz::Float(c.finger.x), quartz::Float(c.finger.y) });
    double r = c.uniform(0, 1);
    if (onList && r < 0.35) {
        const double distances[] = { c.uniform(-400, 400), 5000, -5000, 0.5 };
        return "scroll " + numberText(distances[c.pick(std::size(distances))]);
    }
    if (r < 0.8) { // a row, or anywhere on the panel
        FuzzPoint p { f.origin.x + c.uniform(0, 1) * f.size.width, std::min<double>(H, f.origin.y + c.uniform(0, 1) * f.size.height) };
        return c.touch("tap", p);
    }
    // Beside the panel: the tap that closes it.
    FuzzPoint beside { showing->left ? c.uniform(f.size.width, showing->lockViewWidth) : c.uniform(0, showing->lockViewWidth - f.size.width),
        c.uniform(0, H) };
    return c.touch("tap", beside);
}

} // namespace

std::string panelChoice(FuzzContext& c)
{
    double r = c.uniform(0, 1);
    return r < 0.45 ? plugins::kContactsIdentifier : r < 0.75 ? plugins::kPlaylistsIdentifier : r < 0.9 ? "__NONE__" : "com.example.not-installed";
}

FuzzFamily panelFamily()
{
    return {
        .name = "panels",
        .lines = "kRightView, kLeftView (set, relock); pulls from both edges; taps on rows and beside; scroll; sheet; compose",
        // The lock view reads the choice when it is made: a person unlocks and locks again.
        .open = [](FuzzContext& c) {
            if (!c.chance(0.8))
                return;
            c.queue("set kRightView " + panelChoice(c));
            c.queue("set kLeftView " + panelChoice(c));
            for (const char* line : { "check unlockable", "lock", "wait 1" })
                c.queue(line);
        },
        .odds = [](FuzzContext& c, const host::Device& device) -> std::optional<double> {
            const bool sheetUp = !c.down && (composeSheetShown(device) || !sheetButtonTitles(device).empty());
            std::vector<SidePanel> panels = c.down || sheetUp ? std::vector<SidePanel> {} : sidePanels(device);
            const bool panelShowing = std::any_of(panels.begin(), panels.end(), [](const SidePanel& p) { return p.showing(); });
            return sheetUp ? 0.6 : panelShowing ? 0.5 : 0.15;
        },
        .answer = panelLine,
    };
}

} // namespace ombrel::sim
