#pragma once
// A file descriptor with one owner, and writing a whole buffer to a descriptor.

#include <string_view>

namespace foundation {

// Closed when its owner goes, or earlier by close(), which says whether the close succeeded: some
// filesystems report a late write error only there, so a writer that cares closes explicitly.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) { }
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) { }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Gives the descriptor up without closing it.
    int release();
    // Closes now; true when there was nothing to close or the close succeeded.
    bool close();

private:
    int m_fd = -1;
};

// Writes every byte, going on after short writes and interrupted calls; false at the first error.
bool writeAll(int fd, std::string_view bytes);

} // namespace foundation
