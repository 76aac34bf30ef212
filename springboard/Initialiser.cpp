// The library's load-time initialiser: runs once when the host loads the library with dlopen,
// before the host builds its lock screen.
#include "core/ProcessState.h"
#include "lockview/OmbrelView.h"
#include "widgets/Widgets.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/EventLog.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/runtime/AutoreleasePool.h"
#include "settings/CrashReport.h"
#include "settings/SafeMode.h"
#include "springboard/HookTable.h"

namespace ombrel {

namespace {

std::vector<HookRecord>& installationReport()
{
    static std::vector<HookRecord> report;
    return report;
}

[[gnu::constructor]] void initialise()
{
    runtime::AutoreleasePool pool;
    // After a crash loop the phone gets its stock lock screen back: nothing of the library goes in,
    // not even the crash handler, until the settings file changes (settings/SafeMode.h).
    switch (safeModeNow()) {
    case SafeMode::On:
        foundation::logEvent("safeMode");
        return;
    case SafeMode::Left:
        // The crashes so far are over with: only new ones count towards safe mode again.
        closeCrashLoop();
        break;
    case SafeMode::Off:
        break;
    }
    // The library's own classes exist before any host method can reach them.
    OmbrelView::registerClass();
    widgets::registerNoteViewClass();
    std::vector<HookRecord> report;
    for (const HookEntry& e : hookTable())
        report.push_back(install(e));
    foundation::setUncaughtExceptionHandler(&ombrelExceptionHandler);
    double version = foundation::systemVersionNumber(foundation::systemVersionString());
    processState().systemVersion = version;
    for (const HookEntry& e : version < 6.0 ? displayStackHooks() : workspaceHooks())
        report.push_back(install(e));
    installationReport() = std::move(report);
}

} // namespace

} // namespace ombrel

// What the initialiser installed, entry by entry, for tests and diagnostics.
extern "C" OMBREL_EXPORT const ombrel::HookRecord* ombrelInstallationReport(std::size_t* count)
{
    auto& report = ombrel::installationReport();
    if (count)
        *count = report.size();
    return report.data();
}

extern "C" OMBREL_EXPORT double ombrelSystemVersion() { return ombrel::processState().systemVersion; }
