/*
 * Looks a key up by exact comparison in a fixed table of four feature keys and their kinds,
 * returning Null for any other key.
 */
#include "settings/FeatureSettings.h"

#include "settings/LockedActions.h"
#include "settings/SafeMode.h"
#include "settings/SettingsStore.h"

namespace ombrel {

using foundation::Value;

Value::Kind featureSettingKind(std::string_view key)
{
    // Built once, on the first call.
    static const struct {
        std::string_view key;
        Value::Kind kind;
    } kFeatures[] = {
        { kLockedPolicyKey, Value::Kind::Dictionary },
        { kLockBadgesKey, Value::Kind::Boolean },
        { kSafeModeLeftKey, Value::Kind::Real },
        { kSettingsResetSeenKey, Value::Kind::String },
    };
    for (const auto& feature : kFeatures)
        if (key == feature.key)
            return feature.kind;
    return Value::Kind::Null;
}

} // namespace ombrel
