/*
 * Reads and writes whole files through standard streams, and drains descriptors with plain read
 * calls.
 */
#include "tests/support/Files.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace ombrel::testing {

std::optional<std::string> fileBytes(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& hostPath, const std::string& bytes)
{
    std::ofstream(hostPath, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried; end of file or any other error returns what was
        // read so far.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, std::size_t(n));
    }
}

} // namespace ombrel::testing
