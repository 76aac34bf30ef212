// Every selector the system sends to its own classes (the lock view's operations, the methods it
// adds to the stock lock view) resolves once the library is loaded: a message that goes to nothing
// would silently do nothing on a lock screen that may then be left worse off.
#include "core/SystemSelectors.h"
#include "platform/runtime/Runtime.h"
#include "tests/lockview/DeviceFixture.h"

namespace lockviewtest {
namespace {

using SystemSelectors = DeviceFixture;

TEST_F(SystemSelectors, EverySelectorTheSystemSendsToItsOwnClassesResolves)
{
    boot();
    for (const ombrel::SystemSelector& entry : ombrel::systemSelectors()) {
        runtime::Class* cls = runtime::lookUpClass(entry.className);
        ASSERT_NE(cls, nullptr) << entry.className;
        EXPECT_NE(runtime::getInstanceMethod(cls, entry.selector), nullptr) << entry.className << " " << entry.selector.name();
    }
}

} // namespace
} // namespace lockviewtest
