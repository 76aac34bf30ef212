// Touches: gestures as a finger makes them (down on the thumb, moves toward icons, the folder, the
// lock buttons or anywhere, pauses, then up, cancelled or held), so unlock, camera and launch paths
// are reached; and single touches anywhere: the track zone, the thumb, every icon and lock button,
// the folder column and its exact borders, the edge strips, outside the screen and its exact edges.
#include "sim/fuzz/families/FuzzFamily.h"

namespace ombrel::sim {

namespace {

void planGesture(FuzzContext& c)
{
    static const std::int32_t targets[] = { kRowAppTag, kRowAppTag, kFolderTag, kUnlockButtonTag, kCameraButtonTag, kFolderAppTag, 0 };
    c.gesture.legs.clear();
    std::size_t legs = 1 + c.pick(3);
    for (std::size_t i = 0; i < legs; ++i) {
        std::int32_t tag = targets[c.pick(std::size(targets))];
        c.gesture.legs.push_back({ tag, 1 + int(c.pick(6)) });
        if (tag == kFolderTag && c.chance(0.6))
            c.gesture.legs.push_back({ kFolderAppTag, 1 + int(c.pick(4)) });
    }
    c.gesture.movesDone = 0;
    c.gesture.active = true;
}

std::string gestureLine(FuzzContext& c, const host::Device& device)
{
    FuzzContext::Gesture& g = c.gesture;
    if (!c.down)
        return c.touch("down", c.targetPoint(device, kThumbViewTag));
    if (g.pauseNext) {
        g.pauseNext = false;
        return "wait " + numberText(c.chance(0.8) ? kFrameTime : c.uniform(0.05, 0.3));
    }
    if (g.legs.empty()) {
        g.active = false;
        double end = c.uniform(0, 1);
        if (end < 0.75)
            return c.touch("up", c.finger);
        if (end < 0.85) {
            c.down = false;
            return "cancel";
        }
        return "wait " + numberText(c.uniform(0, 0.3)); // the finger stays down
    }
    FuzzContext::Gesture::Leg& leg = g.legs.front();
    if (g.movesDone == 0)
        g.legFrom = c.finger;
    ++g.movesDone;
    FuzzPoint to = leg.tag ? c.targetPoint(device, leg.tag) : c.randomPoint(device);
    double f = double(g.movesDone) / leg.moves;
    FuzzPoint p { g.legFrom.x + (to.x - g.legFrom.x) * f, g.legFrom.y + (to.y - g.legFrom.y) * f };
    if (g.movesDone >= leg.moves) {
        g.legs.pop_front();
        g.movesDone = 0;
    }
    g.pauseNext = c.chance(0.7);
    return c.touch("move", p);
}

} // namespace

FuzzFamily touchFamily()
{
    return {
        .name = "touches",
        .lines = "down, move, up, cancel; gestures from the thumb toward icons, the folder and the lock buttons",
        // A gesture begun goes on before anything else.
        .answer = [](FuzzContext& c, const host::Device& device) -> std::optional<std::string> {
            if (!c.gesture.active)
                return std::nullopt;
            return gestureLine(c, device);
        },
        .mix = {
            { "gesture", 40, [](FuzzContext& c, const host::Device& device) {
                 planGesture(c);
                 return gestureLine(c, device);
             } },
            { "touch", 18, [](FuzzContext& c, const host::Device& device) {
                 static const char* const verbs[] = { "down", "move", "up" };
                 const char* verb = verbs[c.pick(3)];
                 if (c.chance(0.1)) {
                     c.down = false;
                     return std::string("cancel");
                 }
                 return c.touch(verb, c.randomPoint(device));
             } },
        },
    };
}

} // namespace ombrel::sim
