/*
 * Renders a set of windows into a picture at a given screen size and writes it as a PNG, making
 * the parent folder first. writeSnapshot takes the windows and the screen size from the device,
 * then hands off to writeScreen. Both return nothing on success and a message otherwise.
 */
#include "sim/scenario/Snapshot.h"

#include "host/Device.h"
#include "sim/render/Renderer.h"

#include <filesystem>

namespace ombrel::sim {

std::optional<std::string> writeSnapshot(Renderer& renderer, const host::Device& device, const std::string& file)
{
    host::DeviceState state = device.state();
    return writeScreen(renderer, device.windows(), { quartz::Float(state.screenWidth), quartz::Float(state.screenHeight) }, file);
}

std::optional<std::string> writeScreen(Renderer& renderer, const std::vector<uikit::Window*>& windows, quartz::Size screen, const std::string& file)
{
    Picture picture = renderer.render(windows, screen);
    // A bare name such as "shot.png" has an empty parent, so no folder is made and `error` stays
    // clear.
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code error;
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot make the folder " + folder.string() + ": " + error.message();
    if (!writePng(picture, file))
        return "could not write " + file;
    return std::nullopt;
}

} // namespace ombrel::sim
