/*
 * Registers the application-related SpringBoard classes with the runtime, each only when wanted
 * accepts its name, and keeps one application object per installed identifier.
 * applicationWithIdentifier builds that object lazily from the profile's entry and caches it in a
 * map that lives as long as the process, so every ask for the same identifier gets the same
 * instance and the display and activation settings written through its methods persist.
 */
#include "host/apps/Applications.h"
#include "host/SpringBoard.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace host {

using runtime::Object;
using runtime::Sel;

namespace {

std::map<std::string, runtime::Ref<Application>>& applications()
{
    static auto* apps = new std::map<std::string, runtime::Ref<Application>>; // lives as long as the process
    return *apps;
}

Object* sharedInstance(Object* cls, Sel)
{
    // The static is set by the first class that asks, so every later call returns that one
    // controller whatever class it is sent to.
    static Object* controller = runtime::alloc(static_cast<runtime::Class*>(cls)).leak(); // lives as long as the process
    return controller;
}

Object* applicationWithDisplayIdentifier(Object*, Sel, std::string identifier)
{
    return applicationWithIdentifier(identifier);
}

Application* me(Object* self) { return static_cast<Application*>(self); }
std::string bundleIdentifier(Object* self, Sel) { return me(self)->bundleIdentifier; }
std::string displayName(Object* self, Sel) { return me(self)->displayName; }
// Settings are kept in a map keyed by setting number; setting one twice keeps the last flag.
void setDisplaySetting(Object* self, Sel, std::int32_t setting, bool flag) { me(self)->displaySettings[setting] = flag; }
void clearDisplaySettings(Object* self, Sel) { me(self)->displaySettings.clear(); }
// These only count calls, so a test can see how many times the settings were cleared.
void clearActivationSettings(Object* self, Sel) { ++me(self)->activationSettingsCleared; }
void clearDeactivationSettings(Object* self, Sel) { ++me(self)->deactivationSettingsCleared; }

// Read from the profile on every call, so a profile change is seen at once.
bool playLockSound(Object*, Sel) { return springBoard().profile.playLockSound; }

} // namespace

void registerApplicationClasses()
{
    if (wanted("SBApplicationController"))
        runtime::ClassBuilder("SBApplicationController", "NSObject")
            .instancesOf<Object>()
            .classMethod("sharedInstance", &sharedInstance)
            .method("applicationWithDisplayIdentifier:", &applicationWithDisplayIdentifier)
            .registerClass();
    if (wanted("SBApplication"))
        runtime::ClassBuilder("SBApplication", "NSObject")
            .instancesOf<Application>()
            .method("bundleIdentifier", &bundleIdentifier)
            .method("displayName", &displayName)
            .method("setDisplaySetting:flag:", &setDisplaySetting)
            .method("clearDisplaySettings", &clearDisplaySettings)
            .method("clearActivationSettings", &clearActivationSettings)
            .method("clearDeactivationSettings", &clearDeactivationSettings)
            .registerClass();
    if (wanted("SBSoundPreferences"))
        runtime::ClassBuilder("SBSoundPreferences", "NSObject")
            .instancesOf<Object>()
            .classMethod("playLockSound", &playLockSound)
            .registerClass();
}

Application* applicationWithIdentifier(const std::string& identifier)
{
    const InstalledApplication* installed = springBoard().profile.application(identifier);
    // An identifier not in the profile gives null and creates no cache entry.
    if (!installed)
        return nullptr;
    // A new map entry starts as an empty reference, which marks an object not yet made.
    auto& slot = applications()[identifier];
    if (!slot) {
        runtime::Ref<Object> made = runtime::alloc(runtime::lookUpClass("SBApplication"));
        // The cast relies on SBApplication being registered with instancesOf<Application>.
        slot = runtime::Ref<Application>(static_cast<Application*>(made.get()));
        // When the object cannot be made, for example because SBApplication was not registered,
        // the slot stays empty and the next ask tries again.
        if (!slot)
            return nullptr;
        // The name and identifier are copied once, when the object is made; later asks return the
        // cached object as it is.
        slot->bundleIdentifier = installed->bundleIdentifier;
        slot->displayName = installed->displayName;
    }
    return slot.get();
}

} // namespace host
