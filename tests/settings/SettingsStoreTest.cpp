// The loader's five steps and the writer, on a temporary device root.

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include "settings/DefaultSettings.h"
#include "settings/KeptCopies.h"
#include "settings/SettingsStore.h"
#include "tests/support/Files.h"
#include "tests/support/TempDeviceRoot.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ombrel {
namespace {

using foundation::Value;
using testing::fileBytes;

// Each test gets its own temporary device root, and settingsPath maps the device's settings path
// into it.
class SettingsStoreTest : public ::testing::Test {
protected:
    std::string settingsPath() const { return m_root.path(kSettingsFilePath); }
    // Reads the file straight from disk, not through the loader, so tests check what was written
    // rather than only what loadSettings answered.
    std::optional<Value> fileDictionary() const { return foundation::readPropertyList(settingsPath()); }
    void writeFile(const Value& dictionary) const
    {
        ASSERT_TRUE(foundation::writePropertyList(settingsPath(), dictionary));
    }

    testing::TempDeviceRoot m_root;
};

// With no file, the loader answers the defaults and writes them. The XML searches confirm that
// Booleans are stored as <true/>/<false/> and sizes as <real>, never as <integer>.
TEST_F(SettingsStoreTest, NoFileWritesAllDefaultsWithTheirKinds)
{
    Value loaded = loadSettings();
    EXPECT_EQ(loaded, defaultSettings());

    auto file = fileDictionary();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->count(), 57u);
    EXPECT_EQ(*file, defaultSettings()); // equality covers kinds: Boolean true is not integer 1
    std::string xml = *fileBytes(settingsPath());
    EXPECT_NE(xml.find("<true/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<false/>"), std::string::npos);
    EXPECT_NE(xml.find("<real>75"), std::string::npos);
    EXPECT_EQ(xml.find("<integer>"), std::string::npos);
    EXPECT_TRUE(damagedCopies(settingsPath()).empty());
}

// Only keys missing from the file are filled in, and the six app slots are never added. So 57
// defaults minus 6 slots gives 51 keys: the file's own enabled plus 50 filled-in defaults.
TEST_F(SettingsStoreTest, PartialFileGetsMissingDefaultsButNoAppSlots)
{
    writeFile(Value::dictionary({{"enabled", Value::boolean(false)}}));
    Value loaded = loadSettings();

    auto file = fileDictionary();
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, loaded);
    EXPECT_EQ(file->count(), 51u); // 50 filled in + enabled
    EXPECT_EQ(*file->find("enabled"), Value::boolean(false));
    EXPECT_EQ(*file->find("kTrackSize"), Value::real(75.0));
    for (const char* slot : {"kApp0", "kApp1", "kApp2", "kPopupApp0", "kPopupApp1", "kPopupApp2"})
        EXPECT_EQ(file->find(slot), nullptr) << slot;
}

// An empty dictionary counts as having no file: the defaults are written, and no damaged copy is
// kept.
TEST_F(SettingsStoreTest, EmptyDictionaryIsTreatedAsNoFile)
{
    writeFile(Value::dictionary());
    EXPECT_EQ(loadSettings(), defaultSettings());
    EXPECT_EQ(*fileDictionary(), defaultSettings());
    EXPECT_TRUE(damagedCopies(settingsPath()).empty());
}

TEST_F(SettingsStoreTest, CompleteFileIsNotRewritten)
{
    // Binary form on disk: any rewrite by the loader would turn it into XML.
    Value settings = defaultSettings();
    settings.set("kTrackSize", Value::string("big"));    // wrong kinds stay as they are
    settings.set("kApp3", Value::string("com.apple.weather"));
    // The loader does not refill an erased slot, so a complete file with a deliberately missing
    // slot still counts as complete.
    settings.erase("kApp1");                              // an emptied slot stays empty
    std::string binary = foundation::binaryPropertyList(settings);
    testing::writeBytes(settingsPath(), binary);

    // Repeating the load three times shows the file stays byte-identical after every load, not
    // just the first one.
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(loadSettings(), settings);
        EXPECT_EQ(fileBytes(settingsPath()), binary);
    }
}

TEST_F(SettingsStoreTest, EachCallReturnsItsOwnCopy)
{
    // Runs with the cache both on and off: mutating the first result must not show in the second,
    // whichever path served it.
    for (bool cached : {true, false}) {
        setSettingsCacheEnabled(cached);
        writeFile(defaultSettings());
        Value first = loadSettings();
        first.set("enabled", Value::boolean(false));
        first.mutableDictionary()->erase("kTrackSize");
        Value second = loadSettings();
        EXPECT_EQ(*second.find("enabled"), Value::boolean(true)) << cached;
        EXPECT_NE(second.find("kTrackSize"), nullptr) << cached;
    }
}

TEST_F(SettingsStoreTest, WriterReplacesTheWholeFile)
{
    Value settings = defaultSettings();
    settings.set("kWidgets", Value::dictionary({{"tap", Value::integer(3)}}));
    settings.erase("kHideBulletin");
    ASSERT_TRUE(writeSettings(settings));
    EXPECT_EQ(*fileDictionary(), settings);

    // Values that are not dictionaries are refused, and the earlier file stays as it was.
    EXPECT_FALSE(writeSettings(Value::array()));
    EXPECT_FALSE(writeSettings(Value::string("x")));
    EXPECT_EQ(*fileDictionary(), settings);
}

TEST_F(SettingsStoreTest, FailedWritesAreSilentAndRetried)
{
    // Removing the Preferences folder makes every write fail. Loading still answers the defaults
    // without reporting the failure, and once the folder is back, the next load writes the file.
    std::filesystem::remove_all(m_root.path("/var/mobile/Library/Preferences"));
    EXPECT_EQ(loadSettings(), defaultSettings());
    EXPECT_FALSE(writeSettings(defaultSettings()));

    std::filesystem::create_directories(m_root.path("/var/mobile/Library/Preferences"));
    EXPECT_EQ(loadSettings(), defaultSettings());
    EXPECT_EQ(fileDictionary(), defaultSettings());
}

TEST(SettingsStoreWithoutRoot, GivesDefaultsAndTouchesNothing)
{
    // With an empty device root there is nowhere to write, so the loader answers the defaults and
    // the writer refuses.
    foundation::setDeviceRoot("");
    EXPECT_EQ(loadSettings(), defaultSettings());
    EXPECT_FALSE(writeSettings(defaultSettings()));
}

} // namespace
} // namespace ombrel
