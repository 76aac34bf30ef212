/*
 * Lists the side-view plug-ins by loading each bundle of the side-views folder, making one
 * instance of its principal class and copying its answers into plain values. The instance lives
 * only inside the try block, so it is released before its bundle can be unloaded. A bundle whose
 * settings class is linked is moved into a list that lives for the process, at most once per
 * bundle path. Every call scans the folder again; only the kept bundles carry over between calls.
 */
#include "prefs/SideViewScan.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

#include <algorithm>
#include <filesystem>
#include <list>

namespace ombrel::prefs {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

constexpr const char* kSideViewsFolder = "/Library/Ombrel/SideViews";

struct Selectors {
    Sel init { "init" }, identifier { "identifier" }, name { "name" };
    Sel shouldUseSettings { "shouldUseSettings" }, settingsController { "settingsController" };
};
const Selectors& sels()
{
    // Made on the first call, so the selectors exist before any plug-in is asked.
    static const Selectors s;
    return s;
}

// A plug-in that does not answer the selector gives the empty text, which later makes it invalid.
std::string text(Object* o, Sel s) { return runtime::respondsToSelector(o, s) ? runtime::send<std::string>(o, s) : std::string(); }

// Bundles whose settings page is linked: their code stays for the process.
std::list<foundation::Bundle>& keptBundles()
{
    static std::list<foundation::Bundle> kept;
    return kept;
}

} // namespace

std::vector<SideViewPlugin> scanSideViews()
{
    std::vector<SideViewPlugin> found;
    std::optional<std::string> folder = foundation::hostPath(kSideViewsFolder);
    // A folder with no host path, or one that cannot be listed, gives the empty list.
    std::optional<std::vector<std::string>> entries = folder ? foundation::contentsOfDirectory(*folder) : std::nullopt;
    if (!entries)
        return found;
    const Selectors& k = sels();
    for (const std::string& entry : *entries) {
        // Only the last extension counts: "a.bundle" is tried, "a.bundle.txt" is not.
        if (std::filesystem::path(entry).extension() != ".bundle")
            continue;
        std::optional<foundation::Bundle> bundle = foundation::Bundle::atHostPath(*folder + "/" + entry);
        if (!bundle || !bundle->load())
            continue;
        SideViewPlugin plugin;
        // A plug-in is someone else's code: one that throws is passed over like one that fails.
        try {
            runtime::Class* principal = bundle->principalClass();
            Ref<Object> made = principal ? runtime::alloc(principal) : Ref<Object>();
            // When alloc or init gives nothing, the plug-in keeps its empty fields and is dropped
            // as invalid below.
            Ref<Object> instance(made ? runtime::send<Object*>(made.get(), k.init) : nullptr);
            if (instance) {
                plugin.identifier = text(instance.get(), k.identifier);
                plugin.name = text(instance.get(), k.name);
                plugin.className = principal->name();
                plugin.usesSettings = runtime::respondsToSelector(instance.get(), k.shouldUseSettings)
                    && runtime::send<bool>(instance.get(), k.shouldUseSettings);
                if (plugin.usesSettings) {
                    Object* cls = runtime::send<Object*>(instance.get(), k.settingsController);
                    // Only a class object (its isa a metaclass) is taken as the settings page; an
                    // instance or other object is ignored and the link stays empty.
                    if (cls && cls->isa() && cls->isa()->isMetaclass())
                        plugin.settingsController = static_cast<runtime::Class*>(cls);
                }
            }
        } catch (...) {
            // Clearing the whole value makes the identifier empty, so a throwing plug-in is
            // dropped as invalid.
            plugin = {};
        }
        const bool valid = !plugin.identifier.empty() && !plugin.name.empty();
        // A linked settings page keeps its bundle loaded, once: a bundle kept by an earlier scan
        // lets go of this scan's handle (its classes stay, as the kept one still maps them).
        const bool linked = valid && plugin.settingsController;
        // Bundles are matched by bundle path, so a second scan of the same plug-in finds the one
        // kept earlier.
        const bool kept = std::any_of(keptBundles().begin(), keptBundles().end(),
            [&](const foundation::Bundle& b) { return b.bundlePath() == bundle->bundlePath(); });
        if (linked && !kept) {
            keptBundles().push_back(std::move(*bundle));
        } else {
            if (!linked)
                plugin.settingsController = nullptr;
            // Reached when the plug-in has no link, or when its bundle is already kept; in the
            // second case the settings class stays linked, because the kept bundle still holds its
            // code.
            bundle->unload();
        }
        if (valid)
            found.push_back(std::move(plugin));
    }
    return found;
}

} // namespace ombrel::prefs
