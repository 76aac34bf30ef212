#pragma once
// A fresh folder for one test (or one benchmark run), removed with everything in it afterwards.

#include <string>
#include <string_view>

namespace ombrel::testing {

class TemporaryFolder {
public:
    // PREFIX-XXXXXX under $TMPDIR (else /tmp). Throws when the folder cannot be made, so a test
    // fails there instead of going on with paths that would lie outside any folder of its own.
    explicit TemporaryFolder(std::string_view prefix = "ombrel-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

} // namespace ombrel::testing
