/*
 * Runs the simulated phone live for a browser: it resolves the root, runs init to make one when
 * the folder is not yet a device root, checks the system library, and then starts the live backend
 * and the page server on top of it. SIGINT and SIGTERM are blocked before either starts, so the
 * threads they create inherit the mask and the main thread alone takes the signal in sigwait, then
 * stops the server and returns 0.
 */
#include "sim/ServeCommand.h"
#include "platform/foundation/DeviceRoot.h"
#include "sim/DeviceProfiles.h"
#include "sim/InitCommand.h"
#include "sim/RootFolder.h"
#include "sim/SettingsDamage.h"
#include "sim/RunCommand.h"
#include "sim/live/LiveBackend.h"
#include "sim/page/Server.h"

#include <csignal>
#include <filesystem>
#include <ostream>
#include <pthread.h>

namespace ombrel::sim {

std::string defaultPageFolder()
{
#ifdef OMBREL_PAGE_WWW_DIR
    // The compiled-in folder is used only while it still exists; otherwise the page files are
    // looked for under share/ombrel/www beside the installed command.
    if (std::filesystem::is_directory(OMBREL_PAGE_WWW_DIR))
        return OMBREL_PAGE_WWW_DIR;
#endif
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (self.parent_path().parent_path() / "share" / "ombrel" / "www").lexically_normal().string();
}

int runServe(const ServeOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string command = "ombrel serve";
    std::string root = options.root.empty() ? defaultDeviceRoot() : absoluteFolder(options.root);
    if (root.empty()) {
        err << command << ": no device root: give --root DIR\n";
        return 2;
    }
    if (!isDeviceRoot(root)) {
        InitOptions init;
        init.root = root;
        init.profile = options.profile.empty() ? std::string(kDefaultDeviceProfile) : options.profile;
        // A failed init's status is passed on unchanged, and the live phone is never started.
        if (int status = runInit(init, out, err); status != 0)
            return status;
    } else if (!options.profile.empty()) {
        // Not an error: the existing phone is kept, the profile is ignored, and the note goes to
        // stdout.
        out << command << ": " << root << " is a phone already; --profile is for a new one\n";
    }
    std::optional<std::string> library;
    if (!options.stock) {
        library = options.library.value_or(defaultLibraryPath());
        if (!std::filesystem::is_regular_file(*library)) {
            err << command << ": no system library at " << *library << "; give --library PATH, or --stock\n";
            return 2;
        }
    }
    // Only the phone with the library runs the settings loader here; with --stock the settings
    // file is not read at this point.
    if (library) {
        foundation::setDeviceRoot(root);
        loadSettingsSayingResets(command, err);
    }
    // Ctrl-C and SIGTERM are waited for here, so no thread started below takes them.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

    live::LiveBackend live({ root, library, {} });
    if (std::optional<std::string> failed = live.start()) {
        err << command << ": " << *failed << '\n';
        return 1;
    }
    page::ServerOptions serverOptions;
    serverOptions.address = options.listen;
    serverOptions.port = options.port;
    serverOptions.wwwFolder = defaultPageFolder();
    page::Server server(live, serverOptions);
    auto started = server.start();
    if (auto* why = std::get_if<std::string>(&started)) {
        err << command << ": " << *why << '\n';
        return 1;
    }
    // This is the port actually bound, which differs from options.port when 0 asked for any free
    // port.
    const std::uint16_t port = std::get<std::uint16_t>(started);
    const std::string host = options.listen.find(':') != std::string::npos ? "[" + options.listen + "]" : options.listen;
    out << "Serving the phone of " << root << " at http://" << host << ':' << port << "/\n"
        << "Open it in a browser; the mouse is the finger. Ctrl-C stops." << std::endl;
    int signal = 0;
    // Blocks until one of the blocked signals arrives; which one it was does not matter, since
    // both lead to the same stop.
    sigwait(&stopping, &signal);
    out << "Stopping." << std::endl;
    server.stop();
    return 0;
}

} // namespace ombrel::sim
