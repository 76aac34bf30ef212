// The settings file after every step: whatever a step did, the file the system wrote parses and
// keeps each default key's kind. Bytes and kinds a step wrote on purpose are excepted while they
// last (`garbage-settings`, `setraw`: InvariantChecker::settingsGarbled, settingWrittenRaw).
#include "sim/scenario/invariants/Invariant.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include "settings/DefaultSettings.h"
#include "settings/SettingsStore.h"

#include <fstream>
#include <iterator>

namespace ombrel::sim {

using foundation::Value;

extern const Invariant kSettingsInvariant {
    5, "settings", InvariantMoment::Step,
    "the settings file parses as a dictionary (bytes a step wrote on purpose excepted while they last), and every "
    "default key the system wrote has the default's kind",
    [](InvariantInput& in) -> std::optional<std::string> {
        InvariantState& s = in.state;
        std::optional<FileStamp> stamp = fileStamp(kSettingsFilePath);
        if (!stamp || s.checkedFile == stamp)
            return std::nullopt; // no file, or the same file as last time, checked already
        std::ifstream file(*foundation::hostPath(kSettingsFilePath), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (s.garbage) {
            if (bytes == *s.garbage)
                return std::nullopt;
            s.garbage.reset(); // something else has replaced what the step wrote
        }
        s.checkedFile = stamp;
        std::optional<Value> settings = foundation::parsePropertyList(bytes);
        if (!settings || settings->kind() != Value::Kind::Dictionary)
            return "the settings file (" + std::to_string(bytes.size()) + " bytes) is not a property-list dictionary";
        for (const auto& [key, value] : *settings->asDictionary()) {
            Value::Kind kind = defaultSettingKind(key);
            if (isAppSlotKey(key) && kind == Value::Kind::Null)
                kind = Value::Kind::String;
            if (kind == Value::Kind::Null || s.rawKeys.count(key) || value.kind() == kind)
                continue;
            return std::string("the settings file holds ") + key + " as " + Value::kindName(value.kind()) + ", not "
                + Value::kindName(kind);
        }
        return std::nullopt;
    },
};

} // namespace ombrel::sim
