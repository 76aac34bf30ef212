/*
 * Builds one hook table by joining the entries of the six appearance groups end to end, keeping
 * each group's entries in their own order.
 */
#include "appearance/Appearance.h"

namespace ombrel {

std::vector<HookEntry> appearanceHooks()
{
    std::vector<HookEntry> table;
    for (auto group : { statusBarHooks(), dateHeaderHooks(), bulletinHooks(), bulletinSwipeHooks(), lockScreenElementHooks(), settingsCellHooks() })
        table.insert(table.end(), group.begin(), group.end());
    return table;
}

} // namespace ombrel
