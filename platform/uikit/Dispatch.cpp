#include "platform/uikit/Dispatch.h"
#include "platform/uikit/RunLoop.h"

namespace uikit {

DispatchQueue* dispatch_get_main_queue()
{
    static DispatchQueue mainQueue { "main" };
    return &mainQueue;
}

void dispatch_async(DispatchQueue* queue, DispatchBlock block)
{
    if (queue != dispatch_get_main_queue() || !block)
        return;
    // Due at the current time, so the loop runs it on its next turn after whatever it is doing now,
    // behind any work already due (same time: posting order).
    RunLoop::main().performAfterDelay(0, std::move(block));
}

} // namespace uikit
