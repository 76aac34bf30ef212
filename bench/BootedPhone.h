#pragma once
// What the benchmarks that boot a phone share: the device root made with `ombrel init` and set up
// with `ombrel settings set`, then booted in this process with the library.

#include "host/Device.h"
#include "tests/support/CommandRunner.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ombrel::bench {

// `ombrel init --root ROOT ARGS...`, then each setting; the error in words, empty on success.
inline std::string makeRoot(const std::string& root, const std::vector<std::string>& initArgs,
    const std::vector<std::pair<std::string, std::string>>& settings)
{
    std::vector<std::string> init { "init", "--root", root };
    init.insert(init.end(), initArgs.begin(), initArgs.end());
    if (auto r = ombrel::testing::ombrel(init); r.status != 0)
        return "ombrel init failed: " + r.err;
    for (const auto& [key, value] : settings)
        if (auto r = ombrel::testing::ombrel({ "settings", "--root", root, "set", key, value }); r.status != 0)
            return "ombrel settings set failed: " + r.err;
    return {};
}

// Boots the root with the library at `libraryPath`; nothing, with `error` set, when it fails.
inline std::unique_ptr<host::Device> bootWithLibrary(const std::string& root, const std::string& libraryPath, std::string& error)
{
    // The loader's cache takes a file only once the second it last changed in has passed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    host::BootOptions options;
    options.root = root;
    options.libraryPath = libraryPath;
    std::unique_ptr<host::Device> device = host::makeInProcessDevice();
    if (host::Status booted = device->boot(options); !booted) {
        error = "boot failed: " + booted.error;
        return nullptr;
    }
    return device;
}

} // namespace ombrel::bench
