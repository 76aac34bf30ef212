#pragma once
// The Settings application on a device root made by `ombrel init` (so the pane and the side-view
// plug-ins are installed as a person's phone has them), booted in this process with the library.
// Each test runs in its own process, so each boots once.

#include "host/settings/SettingsApp.h"
#include "platform/foundation/Value.h"
#include "tests/support/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace prefstest {

class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Installs a test plug-in bundle ("x.bundle") with the fixture executable of that principal
    // class: "TunedPanel", "LostControllerPanel" or "PlainPanel".
    void installPlugin(const std::string& folder, const std::string& principalClass);
    // Boots the Settings application (with the library unless `stock`).
    host::SettingsApp& boot(bool stock = false);
    // Opens a page by its path from the first page; fails the test when it does not open.
    host::SettingsPage open(const std::vector<std::string>& path);

    // The settings file: its dictionary, its bytes, a key of it; writes it whole.
    foundation::Value settings() const;
    std::string settingsBytes() const;
    foundation::Value setting(const std::string& key) const;
    void writeSettings(const foundation::Value&);
    void setSetting(const std::string& key, foundation::Value);
    // Messages the application showed since boot.
    std::vector<std::string> messages() const { return app ? app->messages() : std::vector<std::string>(); }
    std::string hostPath(const std::string& devicePath) const { return root.path() + devicePath; }

    ombrel::testing::TemporaryFolder root { "ombrel-pane" };
    std::string profile = "iphone5-6.1";
    std::unique_ptr<host::SettingsApp> app;
};

const host::SettingsRow* findRow(const host::SettingsPage&, const std::string& title);
// Every row of a page, in order.
std::vector<host::SettingsRow> rows(const host::SettingsPage&);

} // namespace prefstest
