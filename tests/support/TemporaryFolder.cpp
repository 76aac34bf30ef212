#include "tests/support/TemporaryFolder.h"

#include "platform/foundation/FileManager.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace ombrel::testing {

TemporaryFolder::TemporaryFolder(std::string_view prefix)
{
    auto made = foundation::makeTemporaryFolder(prefix);
    if (!made)
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    m_path = std::move(*made);
}

TemporaryFolder::~TemporaryFolder()
{
    // A test may have taken the owner's write permission away to see a write fail.
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace ombrel::testing
