// The device's `system`: only `killall` is known, it ends simulated processes through the process
// table the device registers, and nothing ever runs on this machine.
#include "platform/foundation/Shell.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Shell, AnswersAsTheCLibraryWouldAndKillsOnlyThroughTheProcessTable)
{
    std::vector<std::string> killed;
    foundation::setProcessKiller([&](const std::string& name) {
        killed.push_back(name);
        return name == "SpringBoard";
    });
    struct Case {
        const char* line;
        int status;
        std::vector<std::string> asked;
    } cases[] = {
        { "killall SpringBoard", 0, { "SpringBoard" } },
        { "  /usr/bin/killall   -9 SpringBoard ", 0, { "SpringBoard" } },
        { "killall Preferences", 1, { "Preferences" } },
        { "killall SpringBoard backboardd", 1, { "SpringBoard", "backboardd" } },
        { "killall", 1, {} },
        { "killall -9", 1, {} },
        { "rm -rf /", 127, {} },
        { "touch /tmp/ombrel-shell-test; killall SpringBoard", 127, {} },
        { "", 0, {} },
    };
    for (const Case& c : cases) {
        killed.clear();
        EXPECT_EQ(foundation::system(c.line), c.status) << c.line;
        EXPECT_EQ(killed, c.asked) << c.line;
    }
    EXPECT_NE(foundation::system(nullptr), 0); // a shell exists
    foundation::setProcessKiller({});
    EXPECT_EQ(foundation::system("killall SpringBoard"), 1); // no device: nothing runs
}

} // namespace
