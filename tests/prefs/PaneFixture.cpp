/*
 * Gives pane tests a device root prepared by the ombrel tool's init, a Settings application booted
 * in this process on that root, and helpers that read and write the settings property list
 * straight from the host. SetUp runs init; open boots on first use, so a test may call it without
 * boot. The settings helpers reread the file on every call, so they see what the pane wrote a
 * moment before. findRow and rows flatten a page's sections.
 */
#include "tests/prefs/PaneFixture.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/CommandRunner.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace prefstest {

namespace fs = std::filesystem;
using foundation::Value;

void PaneFixture::SetUp()
{
    // A nonzero exit fails the setup with the tool's output and errors, and the test body is then
    // skipped.
    ombrel::testing::Result init = ombrel::testing::ombrel({ "init", "--root", root.path(), "--profile", profile });
    ASSERT_EQ(init.status, 0) << init.out << init.err;
}

void PaneFixture::installPlugin(const std::string& folder, const std::string& principalClass)
{
    fs::path bundle = fs::path(root.path()) / "Library/Ombrel/SideViews" / folder;
    fs::create_directories(bundle);
    // Any principal class other than the first two gets the third fixture executable.
    const std::string executable = principalClass == "TunedPanel" ? OMBREL_PANE_FIXTURE_PLUGIN1
        : principalClass == "LostControllerPanel"                ? OMBREL_PANE_FIXTURE_PLUGIN2
                                                                 : OMBREL_PANE_FIXTURE_PLUGIN3;
    Value info = Value::dictionary({ { "CFBundleExecutable", Value::string("Panel.so") },
        { "NSPrincipalClass", Value::string(principalClass) }, { "CFBundleIdentifier", Value::string("com.example." + folder) } });
    ASSERT_TRUE(foundation::writePropertyList((bundle / "Info.plist").string(), info));
    std::error_code error;
    // Panel.so, the executable the Info.plist names, is a symbolic link to the built fixture.
    fs::create_symlink(executable, bundle / "Panel.so", error);
    ASSERT_FALSE(error) << error.message();
}

host::SettingsApp& PaneFixture::boot(bool stock)
{
    app = host::makeInProcessSettingsApp();
    host::SettingsBootOptions options;
    options.root = root.path();
    // Without libraryPath the stock application boots without the library.
    if (!stock)
        options.libraryPath = OMBREL_LIBRARY_PATH;
    host::Status booted = app->boot(options);
    // EXPECT, not ASSERT, because ASSERT needs a void function; the app is returned even when boot
    // failed.
    EXPECT_TRUE(booted) << booted.error;
    return *app;
}

host::SettingsPage PaneFixture::open(const std::vector<std::string>& path)
{
    if (!app)
        boot();
    host::Status opened = app->open(path);
    EXPECT_TRUE(opened) << opened.error;
    // The current page is returned even when opening failed.
    return app->page();
}

Value PaneFixture::settings() const
{
    std::optional<Value> read = foundation::readPropertyList(hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist"));
    // A missing or unreadable file reads as an empty Value, and so does every setting in it.
    return read ? *read : Value();
}

std::string PaneFixture::settingsBytes() const
{
    std::ifstream in(hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist"), std::ios::binary);
    std::ostringstream bytes;
    // A missing file leaves the stream unopened, so nothing is copied and the result is empty.
    bytes << in.rdbuf();
    return bytes.str();
}

Value PaneFixture::setting(const std::string& key) const
{
    Value all = settings();
    const Value* v = all.find(key);
    return v ? *v : Value();
}

void PaneFixture::writeSettings(const Value& dictionary)
{
    ASSERT_TRUE(foundation::writePropertyList(hostPath("/var/mobile/Library/Preferences/com.qx.ombrel.plist"), dictionary));
}

void PaneFixture::setSetting(const std::string& key, Value value)
{
    // Read, change, write: the whole file is rewritten with one key set.
    Value all = settings();
    all.set(key, std::move(value));
    writeSettings(all);
}

const host::SettingsRow* findRow(const host::SettingsPage& page, const std::string& title)
{
    // Sections and rows in order; the first row with a matching title wins, and nullptr comes back
    // when none matches.
    for (const host::SettingsSection& s : page.sections)
        for (const host::SettingsRow& r : s.rows)
            if (r.title == title)
                return &r;
    return nullptr;
}

std::vector<host::SettingsRow> rows(const host::SettingsPage& page)
{
    std::vector<host::SettingsRow> out;
    for (const host::SettingsSection& s : page.sections)
        out.insert(out.end(), s.rows.begin(), s.rows.end());
    return out;
}

} // namespace prefstest
