#pragma once
// The main dispatch queue: work handed to it runs on the main run loop, in the order it was handed
// over, on a later turn of the loop and never inside the call that queued it (a block queued from a
// callback therefore runs after that callback and everything on the stack under it has returned).
//
//   dispatch_async(dispatch_get_main_queue(), block)   ->  RunLoop::main(), due now, posting order
//
// There is one queue, the main one, as far as anything here needs: no background queues, no
// threads.

#include <functional>

namespace uikit {

// A block: what the queue runs.
using DispatchBlock = std::function<void()>;

// The queue itself; only its address matters.
struct DispatchQueue {
    const char* label;
};

DispatchQueue* dispatch_get_main_queue();
// Queues the block; a missing queue or an empty block queues nothing.
void dispatch_async(DispatchQueue*, DispatchBlock);

} // namespace uikit
