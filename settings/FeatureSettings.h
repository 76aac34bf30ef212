#pragma once
// Keys the system reads that are not in the default table: features that are off (or lenient)
// when their key is missing, kept out of the table so that a fresh settings file still holds
// exactly the defaults. Listed here with their kinds, so tools that write settings (`ombrel
// settings set`, scenario `set` lines) take them as they take the table's keys.

#include "platform/foundation/Value.h"
#include <string_view>

namespace ombrel {

// The kind of a feature key, or Null for a key that is none.
foundation::Value::Kind featureSettingKind(std::string_view key);

} // namespace ombrel
