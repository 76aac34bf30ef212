/*
 * Keeps the current context in one global. Each scope saves the previous context and restores it
 * when destroyed, so scopes must end in reverse order.
 */
#include "platform/uikit/GraphicsContextStack.h"

namespace uikit {

namespace {
quartz::GraphicsContext* g_current = nullptr; // main thread only, as all drawing
}

quartz::GraphicsContext* currentGraphicsContext() { return g_current; }

GraphicsContextScope::GraphicsContextScope(quartz::GraphicsContext* context)
    : m_previous(g_current)
{
    g_current = context;
}

GraphicsContextScope::~GraphicsContextScope() { g_current = m_previous; }

} // namespace uikit
