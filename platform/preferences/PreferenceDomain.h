#pragma once
// A preference domain's file: "/var/mobile/Library/Preferences/<domain>.plist" under the device root,
// a dictionary of the settings a program keeps. The Settings application's rows read and store their
// values here. Every read and every store goes to the file afresh, so a page left open never writes
// back what it read earlier: another writer's change to another key is kept.

#include "platform/foundation/Value.h"
#include <optional>
#include <string>
#include <string_view>

namespace preferences {

// The device path of a domain's file; empty for a name that could leave the folder.
std::string domainPath(std::string_view domain);

struct DomainRead {
    // The file's dictionary; an empty one when there is no file yet (a fresh device).
    std::optional<foundation::Value> dictionary;
    std::string error; // why not, when the file is there but cannot be read as a dictionary
};
DomainRead readDomain(std::string_view domain);

// The stored value of a key, nothing when it is not stored or the file cannot be read.
foundation::Value readPreference(std::string_view domain, std::string_view key);

struct StoreResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};
// Sets one key (a null value removes it) and replaces the file atomically. Refused, the file left
// as it is, when the file is there but is not a readable dictionary: writing would lose what it
// holds.
StoreResult storePreference(std::string_view domain, const std::string& key, const foundation::Value&);

} // namespace preferences
