// The passcode keypad and the camera, while they show: the right passcode, a wrong one or a
// dismissal; the camera closed now and then.
#include "sim/fuzz/families/FuzzFamily.h"

namespace ombrel::sim {

FuzzFamily keypadFamily()
{
    return {
        .name = "keypad",
        .lines = "passcode RIGHT, passcode WRONG, dismiss (keypad up)",
        .odds = [](FuzzContext&, const host::Device& device) { return device.state().passcodeKeypadShown ? std::optional(0.6) : std::nullopt; },
        .answer = [](FuzzContext& c, const host::Device&) -> std::optional<std::string> {
            double r = c.uniform(0, 1);
            if (r < 0.55 && c.passcode)
                return "passcode " + *c.passcode;
            if (r < 0.8)
                return std::string("passcode ") + (c.passcode && *c.passcode == "0000" ? "1111" : "0000");
            return std::string("dismiss");
        },
    };
}

FuzzFamily cameraFamily()
{
    return {
        .name = "camera",
        .lines = "closecamera (camera up)",
        .odds = [](FuzzContext&, const host::Device& device) { return device.state().cameraShowing ? std::optional(0.3) : std::nullopt; },
        .answer = [](FuzzContext&, const host::Device&) { return std::optional<std::string>("closecamera"); },
    };
}

} // namespace ombrel::sim
