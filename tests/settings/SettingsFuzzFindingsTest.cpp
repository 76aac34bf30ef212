// Inputs the settings fuzzer found (kept in fuzz/corpus), replayed through the loader: each is read
// without a crash, and an unreadable one is kept beside the file byte for byte while the defaults replace it.

#include "platform/foundation/PropertyList.h"
#include "settings/DefaultSettings.h"
#include "settings/KeptCopies.h"
#include "settings/SettingsStore.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <cctype>
#include <gtest/gtest.h>

namespace ombrel {
namespace {

using foundation::Value;

std::string corpusFile(const char* name)
{
    return std::string(OMBREL_FUZZ_CORPUS) + "/" + name;
}

struct Finding {
    const char* file;
    bool unreadable; // the loader must keep a copy of it and answer the defaults
};

void PrintTo(const Finding& finding, std::ostream* out) { *out << finding.file; }

class SettingsFuzzFinding : public ::testing::TestWithParam<Finding> { };

TEST_P(SettingsFuzzFinding, LoaderReadsItWithoutLosingIt)
{
    auto bytes = testing::fileBytes(corpusFile(GetParam().file));
    ASSERT_TRUE(bytes) << corpusFile(GetParam().file);
    testing::TempDeviceRoot root;
    std::string settings = root.path(kSettingsFilePath);
    testing::writeBytes(settings, *bytes);

    Value answer = loadSettings();
    ASSERT_TRUE(answer.asDictionary());
    for (const auto& [key, value] : *defaultSettings().asDictionary()) {
        if (!isAppSlotKey(key)) {
            EXPECT_TRUE(answer.find(key)) << key;
        }
    }
    if (GetParam().unreadable) {
        EXPECT_EQ(answer, defaultSettings());
        ASSERT_EQ(damagedCopies(settings).size(), 1u);
        EXPECT_EQ(testing::fileBytes(damagedCopies(settings).back()), bytes);
    }
    auto onDisk = foundation::readPropertyList(settings);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(answer, *onDisk) << "what the loader answered is what the file holds";
    EXPECT_EQ(loadSettings(), *onDisk);
}

INSTANTIATE_TEST_SUITE_P(Corpus, SettingsFuzzFinding,
    ::testing::Values(
        // The defaults in binary form with a UTF-16 key holding a NUL: libplist aborted the process.
        Finding{"finding-binary-key-with-nul.bplist", true},
        // The defaults with kPlugInDate some 10^47 seconds after 2001: libplist read it as a moment
        // before the earliest second it can write (1932), and the file then held another date.
        Finding{"finding-binary-date-beyond-1932.bplist", false}),
    [](const auto& info) {
        std::string name;
        for (const char* c = info.param.file; *c && *c != '.'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
} // namespace ombrel
