/*
 * Builds the ordered lists of method hooks that the initialiser installs. Each group comes from
 * its own file and is appended in a fixed sequence, so the table order is the installation order.
 * The lock view's widget action methods sit between activatorHooks and activatorDispatchHooks,
 * which the dispatch header relies on. workspaceHooks is the version-dependent group that the
 * initialiser installs from 6.0 in place of displayStackHooks.
 */
#include "springboard/HookTable.h"
#include "appearance/Appearance.h"
#include "core/SystemSelectors.h"
#include "springboard/Activators.h"
#include "springboard/Attachment.h"
#include "core/HookPoints.h"
#include "springboard/LockControllerHooks.h"
#include "springboard/TouchRouting.h"
#include "widgets/Widgets.h"

namespace ombrel {

using namespace hooks;

namespace {

// Copies the entries onto the end of the table and keeps their order.
void append(std::vector<HookEntry>& to, std::vector<HookEntry> entries)
{
    to.insert(to.end(), entries.begin(), entries.end());
}

} // namespace

std::vector<HookEntry> hookTable()
{
    std::vector<HookEntry> table;
    append(table, alertWindowHooks());
    append(table, awayControllerHooks());
    append(table, attachmentSetUpHooks());
    append(table, touchRoutingHooks());
    append(table, attachmentHooks());
    append(table, activatorHooks());
    // These are the methods that activateWidget sends by selector. They are added here, before
    // activatorDispatchHooks.
    append(table, {
        add("SBAwayView", "noteDidCancel:", &widgets::noteDidCancel),
        add("SBAwayView", "noteDidSave:", &widgets::noteDidSave),
        add("SBAwayView", "activatorTorchToggle", &widgets::activatorTorchToggle),
        add("SBAwayView", "activatorBrightness", &widgets::activatorBrightness),
        add("SBAwayView", "brightnessChanged:", &widgets::brightnessChanged),
        add("SBAwayView", stockLockViewSelectors().destroyBrightnessView.name().c_str(), &widgets::destroyBrightnessView),
        add("SBAwayView", "activatorRespring", &widgets::activatorRespring),
        add("SBAwayView", "presentNoteInView", &widgets::presentNoteInView),
        add("SBAwayView", "dismissNoteView:", &widgets::dismissNoteView),
        add("SBAwayView", "activatorDoNotDisturb", &widgets::activatorDoNotDisturb),
        add("SBAwayView", "activatorAirplaneMode", &widgets::activatorAirplaneMode),
        add("SBAwayView", "activatorWifi", &widgets::activatorWifi),
        add("SBAwayView", "activatorBluetooth", &widgets::activatorBluetooth),
    });
    append(table, activatorDispatchHooks());
    append(table, appearanceHooks());
    return table;
}

// The social actions come first, then the BKSWorkspace replacements, in that order.
std::vector<HookEntry> workspaceHooks()
{
    std::vector<HookEntry> group {
        add("SBAwayView", "activatorFacebook", &widgets::activatorFacebook),
        add("SBAwayView", "activatorTweet", &widgets::activatorTweet),
    };
    append(group, workspaceReplacements());
    return group;
}

} // namespace ombrel
