#include "sim/page/StaticFiles.h"

#include <array>
#include <optional>
#include <utility>

namespace ombrel::sim::page {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
}};

std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// One path segment with its %XX escapes undone; nothing when an escape is malformed or yields a
// byte that would change what the path means (a slash, a backslash, NUL).
std::optional<std::string> decodeSegment(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '%') {
            if (i + 2 >= raw.size())
                return std::nullopt;
            const auto high = hexDigit(raw[i + 1]);
            const auto low = hexDigit(raw[i + 2]);
            if (!high || !low)
                return std::nullopt;
            c = static_cast<char>(*high * 16 + *low);
            i += 2;
        }
        if (c == '/' || c == '\\' || c == '\0')
            return std::nullopt;
        out += c;
    }
    return out;
}

bool inside(const fs::path& folder, const fs::path& path)
{
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f)
            return false;
    }
    return p != path.end();
}

StaticFile refused(unsigned status)
{
    return StaticFile{status, {}, {}};
}

} // namespace

std::string_view contentTypeFor(const fs::path& path)
{
    const std::string extension = path.extension().string();
    for (const auto& [suffix, type] : kContentTypes) {
        if (extension == suffix)
            return type;
    }
    return "application/octet-stream";
}

StaticFile findStaticFile(const fs::path& folder, std::string_view target)
{
    // Only the origin form ("/a/b"): the absolute form ("http://...") and "*" are not for us.
    if (target.empty() || target.front() != '/')
        return refused(400);
    target = target.substr(0, target.find_first_of("?#"));

    fs::path relative;
    std::size_t start = 1;
    while (start <= target.size()) {
        const std::size_t end = std::min(target.find('/', start), target.size());
        const auto segment = decodeSegment(target.substr(start, end - start));
        if (!segment)
            return refused(400);
        if (*segment == "." || *segment == "..")
            return refused(404);
        if (!segment->empty())
            relative /= *segment;
        start = end + 1;
    }
    if (relative.empty())
        relative = "index.html";

    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (error)
        return refused(404);
    // Canonical resolves symbolic links too, so a link pointing out of the folder is caught here.
    const fs::path file = fs::canonical(root / relative, error);
    if (error || !inside(root, file) || !fs::is_regular_file(file, error))
        return refused(404);
    return {200, file, contentTypeFor(file)};
}

} // namespace ombrel::sim::page
