/*
 * Hands out each selector table, built on first use and then shared, and uses the view messages to
 * find a touch. It also flattens the lock-view and stock-lock-view lists into class and selector
 * pairs, so every listed selector can be checked against the class that must answer it.
 */
#include "core/SystemSelectors.h"
#include "platform/runtime/Send.h"

namespace ombrel {

const LockViewSelectors& lockViewSelectors()
{
    static const LockViewSelectors* s = new LockViewSelectors; // lives as long as the process
    return *s;
}

const StockLockViewSelectors& stockLockViewSelectors()
{
    static const StockLockViewSelectors* s = new StockLockViewSelectors;
    return *s;
}

const PluginSelectors& pluginSelectors()
{
    static const PluginSelectors* s = new PluginSelectors;
    return *s;
}

const ViewMessages& viewMessages()
{
    static const ViewMessages* s = new ViewMessages;
    return *s;
}

quartz::Point touchLocation(runtime::Object* touches, runtime::Object* inView)
{
    runtime::Object* touch = runtime::send<runtime::Object*>(touches, viewMessages().anyObject);
    // locationInView: is sent only when anyObject gave a touch.
    return touch ? runtime::send<quartz::Point>(touch, viewMessages().locationInView, inView) : quartz::Point {};
}

std::vector<SystemSelector> systemSelectors()
{
    std::vector<SystemSelector> all;
// Each expansion pushes one pair per list entry, in list order: lock-view selectors first, then
// stock ones.
#define OMBREL_LOCK_VIEW_ENTRY(member, name) all.push_back({ "OmbrelView", lockViewSelectors().member });
#define OMBREL_STOCK_LOCK_VIEW_ENTRY(member, name) all.push_back({ "SBAwayView", stockLockViewSelectors().member });
    OMBREL_ENUMERATE_LOCK_VIEW_SELECTORS(OMBREL_LOCK_VIEW_ENTRY)
    OMBREL_ENUMERATE_STOCK_LOCK_VIEW_SELECTORS(OMBREL_STOCK_LOCK_VIEW_ENTRY)
#undef OMBREL_LOCK_VIEW_ENTRY
#undef OMBREL_STOCK_LOCK_VIEW_ENTRY
    return all;
}

} // namespace ombrel
