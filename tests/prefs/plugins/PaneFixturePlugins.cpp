// Side-view plug-ins for the settings pane's tests, built once per plug-in (PANE_FIXTURE names which),
// so each bundle has an image of its own, as real plug-ins do, and unloading one takes only its
// classes:
//   TunedPanel           "Tuned": uses settings; its settings page class is TunedSettingsController
//   LostControllerPanel  "Lost": says it uses settings but names no page class
//   PlainPanel           "Plain": no settings at all (does not answer shouldUseSettings)
// TunedSettingsController's page holds a choice link named "Font" with three fonts: a font page of
// another size than the pane's own.
#include "platform/foundation/Value.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

#include <string>
#include <vector>

// Each build of this file registers one of the plug-ins; the others' methods go unused there.
#pragma GCC diagnostic ignored "-Wunused-function"

namespace {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

std::string tunedIdentifier(Object*, Sel) { return "com.example.tuned"; }
std::string tunedName(Object*, Sel) { return "Tuned"; }
std::string lostIdentifier(Object*, Sel) { return "com.example.lost"; }
std::string lostName(Object*, Sel) { return "Lost"; }
std::string plainIdentifier(Object*, Sel) { return "com.example.plain"; }
std::string plainName(Object*, Sel) { return "Plain"; }
bool yes(Object*, Sel) { return true; }
Object* tunedController(Object*, Sel) { return runtime::lookUpClass("TunedSettingsController"); }
Object* noController(Object*, Sel) { return nullptr; }

std::vector<Ref<Object>> tunedSpecifiers(Object* self, Sel)
{
    static const Sel make("preferenceSpecifierNamed:target:set:get:detail:cell:edit:"), setProperty("setProperty:forKey:");
    static const Sel setValuesTitles("setValues:titles:");
    static const Sel setter("setPreferenceValue:specifier:"), getter("readPreferenceValue:");
    runtime::Class* specifier = runtime::lookUpClass("PSSpecifier");
    std::vector<Ref<Object>> rows;
    rows.emplace_back(runtime::send<Object*>(specifier, make, std::string("Tuned"), self, Sel(), Sel(), static_cast<Object*>(nullptr), std::int32_t(0), static_cast<Object*>(nullptr)));
    Object* font = runtime::send<Object*>(specifier, make, std::string("Font"), self, setter, getter,
        static_cast<Object*>(runtime::lookUpClass("PSListItemsController")), std::int32_t(2), static_cast<Object*>(nullptr));
    runtime::send(font, setProperty, Value::string("tunedFont"), std::string("key"));
    runtime::send(font, setProperty, Value::string("com.qx.ombrel"), std::string("defaults"));
    const std::vector<std::string> names { "Chalkduster", "TrebuchetMS", "HelveticaNeue" };
    std::vector<Value> values;
    for (const std::string& n : names)
        values.push_back(Value::string(n));
    runtime::send(font, setValuesTitles, values, names);
    rows.emplace_back(font);
    return rows;
}

std::string tunedTitle(Object*, Sel) { return "Tuned Settings"; }

[[maybe_unused]] const bool g_registered = [] {
#if PANE_FIXTURE == 1
    runtime::ClassBuilder("TunedPanel", "NSObject")
        .instancesOf<Object>()
        .method("identifier", &tunedIdentifier)
        .method("name", &tunedName)
        .method("shouldUseSettings", &yes)
        .method("settingsController", &tunedController)
        .registerClass();
    runtime::ClassBuilder("TunedSettingsController", "PSListController")
        .method("specifiers", &tunedSpecifiers)
        .method("title", &tunedTitle)
        .registerClass();
#elif PANE_FIXTURE == 2
    runtime::ClassBuilder("LostControllerPanel", "NSObject")
        .instancesOf<Object>()
        .method("identifier", &lostIdentifier)
        .method("name", &lostName)
        .method("shouldUseSettings", &yes)
        .method("settingsController", &noController)
        .registerClass();
#else
    runtime::ClassBuilder("PlainPanel", "NSObject").instancesOf<Object>().method("identifier", &plainIdentifier).method("name", &plainName).registerClass();
#endif
    return true;
}();

} // namespace
