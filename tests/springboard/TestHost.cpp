/*
 * Builds a fake host inside the test process. `boot` registers host classes whose methods append
 * "Class selector …" lines to the shared `calls()` list, then writes a SystemVersion.plist under a
 * fresh temporary device root. After that, `loadLibrary` opens the library into the process, and
 * `installationReport` copies the library's own record of each hook into plain `Record` strings. A
 * test goes `boot`, `loadLibrary`, `installationReport` in that order; `shutdown` then unsets the
 * device root and deletes the folder.
 */
#include "tests/springboard/TestHost.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Screen.h"
#include "core/Hook.h"
#include "tests/support/TemporaryFolder.h"
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>

using namespace runtime;
using quartz::Float;
using quartz::Rect;

namespace testhost {

// A function-local static, so the list exists before any recorder runs and is the one list shared
// by the host's methods and the tests; `boot` clears it.
std::vector<std::string>& calls()
{
    static std::vector<std::string> c;
    return c;
}

namespace {

// The receiver's class name and the selector, the prefix every recorder writes, e.g. "SBAwayView
// lockBar".
std::string who(Object* self, Sel cmd)
{
    return self->isa()->name() + " " + cmd.name();
}
void record0(Object* self, Sel cmd) { calls().push_back(who(self, cmd)); }
// Only whether the argument is nil is recorded, so a test can tell a passed object from nullptr
// without comparing pointers.
void recordObject(Object* self, Sel cmd, Object* arg)
{
    calls().push_back(who(self, cmd) + (arg ? " object" : " nil"));
}
void recordBool(Object* self, Sel cmd, bool b) { calls().push_back(who(self, cmd) + (b ? " YES" : " NO")); }
// `std::to_string` of a float keeps six decimals, so an alpha of 1 is recorded as "1.000000".
void recordFloat(Object* self, Sel cmd, Float f) { calls().push_back(who(self, cmd) + " " + std::to_string(f)); }
void recordTouches(Object* self, Sel cmd, Object*, Object*) { calls().push_back(who(self, cmd)); }
// Records the frame's width as a whole number, so a 0,0,320,480 frame records "320", and returns
// self as an init must.
Object* initWithFrame(Object* self, Sel cmd, Rect r)
{
    calls().push_back(who(self, cmd) + " " + std::to_string(int(r.size.width)));
    return self;
}
Object* lockBar(Object* self, Sel cmd)
{
    calls().push_back(who(self, cmd));
    return self;
}
Object* shadowImage(Object* self, Sel cmd)
{
    calls().push_back(who(self, cmd));
    return self; // the class itself stands for an image here
}
// The int return makes this method a different type from the library's entry for it, which the
// library reports as wrong-signature and leaves in place; tests read the 3 to see the host's own
// ran.
int wrongType(Object* self, Sel cmd)
{
    calls().push_back(who(self, cmd));
    return 3;
}
Object* displayStackInit(Object* self, Sel cmd)
{
    calls().push_back(who(self, cmd));
    return self;
}
// Records the call, then sends dealloc to SBDisplayStack's superclass, so the object is still torn
// down the ordinary way after the record.
void displayStackDealloc(Object* self, Sel cmd)
{
    calls().push_back(who(self, cmd));
    sendSuper(lookUpClass("SBDisplayStack"), self, cmd);
}
std::string topApplication(Object* self, Sel cmd)
{
    calls().push_back(who(self, cmd));
    return "com.apple.host";
}

void registerClasses(const Options& options)
{
    // The platform's view classes come with the uikit library, loaded before the host's classes.
    uikit::Screen::main();
    // The platform's UIView is the base; TestBaseView has its own recorded setAlpha:, which the
    // wallpaper view below only inherits.
    ClassBuilder("TestBaseView", "UIView").method("setAlpha:", &recordFloat).registerClass();
    ClassBuilder("SBAlertWindow", "UIView")
        .method("displayAlert:", &recordObject)
        .method("deactivateAlert:", &recordObject)
        .registerClass();
    // Has most of the controller's methods, but not `activate`, and one of another type.
    ClassBuilder("SBAwayController", "NSObject")
        .instancesOf<Object>()
        .method("setLocked:", &recordBool)
        .method("setDeviceLocked:", &recordBool)
        .method("_awayViewFinishedAnimatingOut:", &recordObject)
        .method("_finishedUnlockAttemptWithStatus:", &recordBool)
        .method("didAnimateLockKeypadOut", &record0)
        .method("_removeCameraPreviewViews", &record0)
        .method("_tearDownCameraPreview", &record0)
        .method("shouldShowLockStatusBarTime", &wrongType)
        .registerClass();
    ClassBuilder("SBAwayView", "UIView")
        .method("initWithFrame:", &initWithFrame)
        .method("touchesBegan:withEvent:", &recordTouches)
        .method("touchesMoved:withEvent:", &recordTouches)
        .method("touchesEnded:withEvent:", &recordTouches)
        .method("touchesCancelled:withEvent:", &recordTouches)
        .method("lockBar", &lockBar)
        .method("hideLockBar", &record0) // already present: the library's must not override it
        .registerClass();
    ClassBuilder("SBWallpaperView", "TestBaseView").registerClass(); // only inherits setAlpha:
    ClassBuilder("TPLCDBar", "UIView")
        .classMethod("shadowImage", &shadowImage)
        .method("setImage:", &recordObject)
        .registerClass();
    ClassBuilder("SBDisplayStack", "NSObject")
        .instancesOf<Object>()
        .method("init", &displayStackInit)
        .method("dealloc", &displayStackDealloc)
        .registerClass();
    // Without the workspace option BKSWorkspace is never registered, and the library's two
    // workspace entries then report missing-class.
    if (options.workspace) {
        ClassBuilder("BKSWorkspace", "NSObject")
            .instancesOf<Object>()
            .method("topApplication", &topApplication)
            .method("_receiveApplicationDidActivate:", &recordObject)
            .registerClass();
    }
}

// From boot to shutdown.
std::unique_ptr<ombrel::testing::TemporaryFolder> g_root;

} // namespace

void boot(const Options& options)
{
    calls().clear();
    registerClasses(options);
    // A new folder per boot; assigning drops any folder still held from an earlier boot.
    g_root = std::make_unique<ombrel::testing::TemporaryFolder>("ombrel-hooks");
    foundation::setDeviceRoot(g_root->path());
    auto folder = foundation::hostPath("/System/Library/CoreServices");
    // The plist's folder is resolved inside the device root just set, so nothing is written
    // outside the temporary folder.
    ASSERT_TRUE(folder && foundation::createDirectories(*folder));
    foundation::Value plist = foundation::Value::dictionary();
    plist.set("ProductName", foundation::Value::string("iPhone OS"));
    // An empty version leaves ProductVersion out entirely rather than writing an empty string.
    if (!options.systemVersion.empty())
        plist.set("ProductVersion", foundation::Value::string(options.systemVersion));
    ASSERT_TRUE(foundation::writePropertyList(*folder + "/SystemVersion.plist", plist));
}

void shutdown()
{
    // The device root is unset before the folder is deleted, so no later path maps into a removed
    // directory.
    foundation::setDeviceRoot("");
    g_root.reset();
}

void* loadLibrary()
{
    // RTLD_NOW resolves every symbol at load, so a missing one fails here. RTLD_LOCAL keeps the
    // library's symbols out of the global namespace, which is why tests look them up with dlsym on
    // this handle. EXPECT rather than ASSERT lets the caller check the null.
    void* handle = dlopen(OMBREL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return handle;
}

// Finds the library's exported report function by name and returns an empty list if it is absent.
// Each hook's kind becomes "R" for Replace and "A" for any other kind, and its outcome becomes its
// name.
std::vector<Record> installationReport(void* library)
{
    using Report = const ombrel::HookRecord* (*)(std::size_t*);
    auto report = reinterpret_cast<Report>(dlsym(library, "ombrelInstallationReport"));
    std::vector<Record> out;
    if (!report)
        return out;
    std::size_t n = 0;
    const ombrel::HookRecord* r = report(&n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back({ r[i].className, r[i].selector, r[i].kind == ombrel::HookEntry::Kind::Replace ? "R" : "A",
            ombrel::outcomeName(r[i].outcome) });
    return out;
}

} // namespace testhost
