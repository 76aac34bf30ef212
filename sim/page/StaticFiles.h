#pragma once
// Which file of the page's folder a request target names. Only files below the folder are ever
// served: a target that climbs out ("..", an encoded slash, a symbolic link leading elsewhere) or
// is not a plain path is refused before anything is opened.

#include <filesystem>
#include <string>
#include <string_view>

namespace ombrel::sim::page {

struct StaticFile {
    unsigned status = 404;            // 200 with `path` set, else 400 or 404
    std::filesystem::path path;       // canonical, inside the folder
    std::string_view contentType;
};

// `target` as it stands in the request line ("/page.js?v=2"); "/" is index.html.
StaticFile findStaticFile(const std::filesystem::path& folder, std::string_view target);

// By extension; unknown ones are served as plain bytes.
std::string_view contentTypeFor(const std::filesystem::path& path);

} // namespace ombrel::sim::page
