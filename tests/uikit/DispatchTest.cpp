// The main dispatch queue: blocks run later on the run loop, in the order queued, never inside the
// call that queued them, and without moving the clock.
#include "platform/uikit/Dispatch.h"
#include "platform/uikit/RunLoop.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uikit;

namespace {

TEST(Dispatch, BlocksRunOnTheNextTurnInOrderNeverInsideTheCall)
{
    RunLoop& loop = RunLoop::main();
    std::vector<std::string> log;
    const double t0 = loop.now();
    loop.performAfterDelay(0, [&] { log.push_back("already due"); });
    dispatch_async(dispatch_get_main_queue(), [&] {
        log.push_back("first");
        // Queued from inside a block: after everything queued before it, and not inside this block.
        dispatch_async(dispatch_get_main_queue(), [&] { log.push_back("nested"); });
        log.push_back("first done");
    });
    dispatch_async(dispatch_get_main_queue(), [&] { log.push_back("second"); });
    EXPECT_TRUE(log.empty()) << "a block ran inside dispatch_async";
    loop.advanceBy(0);
    EXPECT_EQ(log, (std::vector<std::string> { "already due", "first", "first done", "second", "nested" }));
    EXPECT_DOUBLE_EQ(loop.now(), t0);
}

TEST(Dispatch, NothingIsQueuedWithoutAQueueOrABlock)
{
    RunLoop& loop = RunLoop::main();
    bool ran = false;
    DispatchQueue other { "other" };
    dispatch_async(nullptr, [&] { ran = true; });
    dispatch_async(&other, [&] { ran = true; }); // only the main queue exists here
    dispatch_async(dispatch_get_main_queue(), DispatchBlock {});
    EXPECT_FALSE(loop.nextDueTime());
    loop.advanceBy(1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(dispatch_get_main_queue(), dispatch_get_main_queue());
}

} // namespace
