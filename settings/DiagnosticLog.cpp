#include "settings/DiagnosticLog.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/EventLog.h"
#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Format.h"
#include "settings/KeptCopies.h"
#include "settings/Utf8.h"

#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel {

namespace {

// Reads the whole file as text the cheap way: mapped, never copied, and checked in place.
bool isReadableUtf8File(const std::string& hostPath)
{
    foundation::FileDescriptor file(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    int fd = file.get();
    if (fd < 0)
        return false;
    struct stat st;
    bool valid = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_size == 0) {
            valid = true;
        } else {
            std::size_t size = std::size_t(st.st_size);
            void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (map != MAP_FAILED) {
                ::madvise(map, size, MADV_SEQUENTIAL);
                valid = isValidUtf8(std::string_view(static_cast<const char*>(map), size));
                ::munmap(map, size);
            }
        }
    }
    return valid;
}

} // namespace

bool ensureLogFileExists(const std::string& hostPath)
{
    if (isReadableUtf8File(hostPath))
        return true;
    // What the log held is kept beside it, as an unreadable settings file is: the bug report may
    // still want it. A log that cannot be moved is not replaced either (the entry is lost instead).
    struct stat st;
    if (::lstat(hostPath.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return false; // a folder or a link where the log goes is not the log's to move
        if (std::optional<std::string> kept = keepDamagedFile(hostPath)) {
            const std::string device = kDiagnosticLogPath + kept->substr(hostPath.size());
            foundation::logEvent("diagnosticLogReset", { { "problem", "it is not UTF-8 text" }, { "kept", device } });
        } else if (::lstat(hostPath.c_str(), &st) == 0) {
            return false; // still there: not ours to replace (gone: another writer moved it first)
        }
    }
    return foundation::writeFileAtomically(hostPath, "");
}

void appendLogEntry(std::string_view entry)
{
    auto path = foundation::hostPath(kDiagnosticLogPath);
    if (!path || !ensureLogFileExists(*path))
        return;
    foundation::FileDescriptor fd(::open(path->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen())
        return;
    // O_APPEND moves to the end and writes in one step, so entries of concurrent writers never
    // overwrite each other.
    foundation::writeAll(fd.get(), entry);
}

} // namespace ombrel

void ombrel::appendFormattedLogEntry(const char* format, va_list arguments)
{
    if (format)
        appendLogEntry("\n" + foundation::formatV(format, arguments));
}

extern "C" void dLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ombrel::appendFormattedLogEntry(format, arguments);
    va_end(arguments);
}
