// Policies and lock badges, chosen when a sequence starts. About one sequence in six starts with an
// allowed-while-locked policy for a few of the locked screen's actions (allowed, asked first or
// refused), now and then with names no action has, words no policy has, or a value that is no
// dictionary at all, which all mean allowed. The policy is read when an action is asked for, so no
// relock follows; invariant 16 holds the sequence to it. About one sequence in four turns the lock
// badges on (`kLockBadges`); the lock view reads the key when it is set up, so a person relocks;
// invariant 17 watches the badges. Both are drawn from streams of their own, so the main stream
// draws as it did, whatever is chosen here.
#include "sim/fuzz/families/FuzzFamily.h"

#include "settings/LockedActions.h"

namespace ombrel::sim {

namespace {

void choosePolicy(FuzzContext& c)
{
    std::mt19937_64 random(c.seed ^ 0x90117c7e5ull);
    auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    if (pick(100) >= 16)
        return;
    if (pick(10) == 0) {
        const char* const malformed[] = { "setraw kAllowWhenLocked string refuse", "set kAllowWhenLocked [\"refuse\", \"ask\"]",
            "setraw kAllowWhenLocked int 2", "set kAllowWhenLocked {\"torch\": 1, \"camera\": {\"policy\": \"refuse\"}}" };
        c.queue(malformed[pick(std::size(malformed))]);
        return;
    }
    const std::vector<LockedAction>& actions = lockedActions();
    const char* const words[] = { "allow", "ask", "refuse", "ask", "refuse", "never", "" };
    std::string entries;
    for (std::size_t i = 0, n = 1 + pick(5); i < n; ++i) {
        std::string name = pick(12) == 0 ? "flashlight" : actions[pick(actions.size())].name;
        entries += (entries.empty() ? "" : ", ") + ("\"" + name + "\": \"" + words[pick(std::size(words))] + "\"");
    }
    c.queue("set kAllowWhenLocked {" + entries + "}");
}

void chooseLockBadges(FuzzContext& c)
{
    std::mt19937_64 random(c.seed ^ 0x10cbad9e5ull);
    if (random() % 100 >= 25)
        return;
    for (const char* line : { "setraw kLockBadges bool true", "check unlockable", "lock", "wait 1" })
        c.queue(line);
}

} // namespace

FuzzFamily policyFamily()
{
    return {
        .name = "policies",
        .lines = "set kAllowWhenLocked {...} (or a malformed value); setraw kLockBadges bool true (relock)",
        .open = [](FuzzContext& c) {
            choosePolicy(c);
            chooseLockBadges(c);
        },
    };
}

} // namespace ombrel::sim
