#include "core/PluginScan.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <filesystem>

namespace ombrel {

namespace {

runtime::Sel initSelector()
{
    static const runtime::Sel init("init");
    return init;
}

} // namespace

runtime::Ref<runtime::Object> scanPlugins(const std::function<ScanAnswer(runtime::Object*)>& visit)
{
    std::optional<std::string> folder = foundation::hostPath(kSideViewsDirectory);
    std::optional<std::vector<std::string>> entries = folder ? foundation::contentsOfDirectory(*folder) : std::nullopt;
    if (!entries)
        return nullptr;
    for (const std::string& entry : *entries) {
        // Compared exactly: "X.Bundle" is no plug-in.
        if (std::filesystem::path(entry).extension() != ".bundle")
            continue;
        std::optional<foundation::Bundle> bundle = foundation::Bundle::atHostPath(*folder + "/" + entry);
        if (!bundle)
            continue;
        bool loaded = bundle->load();
        runtime::Class* principal = bundle->principalClass();
        runtime::Ref<runtime::Object> instance;
        ScanAnswer answer = ScanAnswer::Next;
        // A plug-in is someone else's code: whatever it throws from its `init` or from what the
        // caller asks it must not take the lock screen down with it. Such a plug-in is passed over
        // like one that does not load. The exception is gone by the end of the handler, before the
        // bundle (which may hold its type and destructor) is unloaded below.
        try {
            if (loaded && principal) {
                runtime::Ref<runtime::Object> fresh = runtime::alloc(principal);
                instance = runtime::send<runtime::Object*>(fresh.get(), initSelector());
            }
            if (instance)
                answer = visit(instance.get());
        } catch (...) {
            answer = ScanAnswer::Next;
        }
        if (instance && answer == ScanAnswer::Keep)
            return instance; // the bundle object goes; its code stays loaded

        instance = nullptr; // gone before its classes
        bundle->unload();
    }
    return nullptr;
}

} // namespace ombrel
