#pragma once
// What the pane lets into the settings file: a value of the kind the library reads for the key
// (text typed into a number's field is read as a number, whole and finite), within the key's sane
// range. A refusal says why in words a person can act on.

#include "platform/foundation/Value.h"
#include <optional>
#include <string>

namespace ombrel::prefs {

struct CheckedValue {
    std::optional<foundation::Value> value; // what to store
    std::string refusal;                    // why not, when nothing
};

// `title` names the row in the message.
CheckedValue checkSettingValue(const std::string& key, const foundation::Value&, const std::string& title);

} // namespace ombrel::prefs
