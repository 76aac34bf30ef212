/*
 * Holds the fixed table of actions that can have a locked-screen policy, and turns policies to and
 * from their stored words. lockedPolicy reads an action's word from the policy dictionary of the
 * settings. appliedPolicy and asksForPasscode work out from that policy what the locked screen
 * does.
 */
#include "settings/LockedActions.h"

namespace ombrel {

const std::vector<LockedAction>& lockedActions()
{
    static const std::vector<LockedAction> table {
        { "camera", "Camera" },
        { "torch", "Torch" },
        { "brightness", "Brightness" },
        { "wifi", "Wi-Fi" },
        { "bluetooth", "Bluetooth" },
        { "airplane", "Airplane Mode" },
        { "dnd", "Do Not Disturb" },
        { "respring", "Restart" },
        { "note", "Quick Note" },
        { "fb", "Facebook Post" },
        { "tweet", "Tweet" },
        { "leftPanel", "Left Panel" },
        { "rightPanel", "Right Panel" },
        { "call", "Calls" },
        { "message", "Messages" },
        { "mail", "Mail" },
        { "music", "Music" },
        { "apps", "Applications" },
    };
    return table;
}

// This is a linear search by exact name. An unknown or empty name gives nullptr.
const LockedAction* findLockedAction(std::string_view name)
{
    for (const LockedAction& action : lockedActions())
        if (name == action.name)
            return &action;
    return nullptr;
}

const char* policyWord(LockedPolicy policy)
{
    switch (policy) {
    case LockedPolicy::Ask: return "ask";
    case LockedPolicy::Refuse: return "refuse";
    case LockedPolicy::Allow: break;
    }
    return "allow";
}

std::optional<LockedPolicy> policyFromWord(std::string_view word)
{
    // Matching is exact and case-sensitive: "Ask" gives nothing.
    for (LockedPolicy p : { LockedPolicy::Allow, LockedPolicy::Ask, LockedPolicy::Refuse })
        if (word == policyWord(p))
            return p;
    return std::nullopt;
}

LockedPolicy lockedPolicy(const foundation::Value& settings, std::string_view action)
{
    const foundation::Value* policies = settings.find(kLockedPolicyKey);
    const foundation::Value* entry = policies && policies->asDictionary() ? policies->find(std::string(action)) : nullptr;
    // A missing or non-dictionary policy value, a missing or non-text entry, and an unknown word
    // all give Allow.
    if (!entry || !entry->asString())
        return LockedPolicy::Allow;
    return policyFromWord(*entry->asString()).value_or(LockedPolicy::Allow);
}

LockedPolicy appliedPolicy(LockedPolicy policy, std::string_view action)
{
    // For "apps", Ask acts as Allow; every other action keeps its policy.
    return action == "apps" && policy == LockedPolicy::Ask ? LockedPolicy::Allow : policy;
}

bool asksForPasscode(const foundation::Value& settings, std::string_view action, bool passcodeSet)
{
    LockedPolicy policy = lockedPolicy(settings, action);
    // Without a passcode nothing asks, and a refused action never reaches the question.
    if (!passcodeSet || policy == LockedPolicy::Refuse)
        return false;
    // With a passcode set, "apps" asks under Allow as well as Ask, so "apps" with Allow returns
    // true. Any other action asks only under Ask: "camera" with Allow returns false.
    return action == "apps" || policy == LockedPolicy::Ask;
}

} // namespace ombrel
