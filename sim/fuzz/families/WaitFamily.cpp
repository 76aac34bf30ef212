// Waits: from none at all to past the dim timer, so timers fire between and during touches.
#include "sim/fuzz/families/FuzzFamily.h"

namespace ombrel::sim {

std::string waitLine(FuzzContext& c, const host::Device&)
{
    switch (c.pick(6)) {
    case 0: return "wait 0";
    case 1: return "wait " + numberText(c.uniform(0.0001, 0.02));
    case 2:
    case 3: return "wait " + numberText(c.uniform(0.05, 0.3));
    case 4: return "wait " + numberText(c.uniform(0.5, 2));
    default: return "wait " + numberText(c.uniform(8, 13));
    }
}

FuzzFamily waitFamily()
{
    return {
        .name = "waits",
        .lines = "wait S: 0, a few milliseconds, a frame to a third of a second, up to 2 s, 8 to 13 s",
        .mix = { { "wait", 22, waitLine } },
    };
}

} // namespace ombrel::sim
