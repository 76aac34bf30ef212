/*
 * Maps a preference domain name to a property-list file in the device's preferences folder, and
 * reaches that file through the host path of the device root. Reading tells a missing file, which
 * counts as an empty dictionary, apart from a file that cannot be read. Storing reads the whole
 * dictionary, changes one key and writes the whole file back.
 */
#include "platform/preferences/PreferenceDomain.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"

namespace preferences {

using foundation::Value;

// Rejects an empty name, any '/' and a leading '.', so the path cannot leave the folder.
// "mydomain" gives "/var/mobile/Library/Preferences/mydomain.plist"; a rejected name gives an
// empty path.
std::string domainPath(std::string_view domain)
{
    if (domain.empty() || domain.find('/') != std::string_view::npos || domain.front() == '.')
        return {};
    return "/var/mobile/Library/Preferences/" + std::string(domain) + ".plist";
}

DomainRead readDomain(std::string_view domain)
{
    const std::string path = domainPath(domain);
    if (path.empty())
        return { std::nullopt, "'" + std::string(domain) + "' is not a preference domain" };
    std::optional<std::string> host = foundation::hostPath(path);
    if (!host)
        return { std::nullopt, "no device root" };
    // A domain that has no file yet reads as an empty dictionary with no error, so the first store
    // creates it.
    if (!foundation::fileExists(*host))
        return { Value::dictionary(), {} };
    std::optional<Value> read = foundation::readPropertyList(*host);
    if (!read || !read->asDictionary())
        return { std::nullopt, path + " could not be read as a property list dictionary" };
    return { std::move(*read), {} };
}

// A failed read and a missing key both answer null, so a caller cannot tell them apart.
Value readPreference(std::string_view domain, std::string_view key)
{
    DomainRead read = readDomain(domain);
    if (!read.dictionary)
        return {};
    const Value* v = read.dictionary->find(key);
    return v ? *v : Value();
}

// A null value removes the key instead of storing it. Any failure to read stops the store before
// anything is written, so the file stays as it was.
StoreResult storePreference(std::string_view domain, const std::string& key, const Value& value)
{
    if (key.empty())
        return { false, "the row stores under no key" };
    DomainRead read = readDomain(domain);
    if (!read.dictionary)
        return { false, read.error + "; nothing was changed" };
    Value dictionary = std::move(*read.dictionary);
    if (value.isNull())
        dictionary.erase(key);
    else
        dictionary.set(key, value);
    const std::string path = domainPath(domain);
    std::optional<std::string> host = foundation::hostPath(path);
    // The folder is the host path up to its last '/'; it is created first so that the first write
    // of a domain can succeed.
    std::string folder = host->substr(0, host->rfind('/'));
    if (!foundation::createDirectories(folder) || !foundation::writePropertyList(*host, dictionary))
        return { false, path + " could not be written" };
    return {};
}

} // namespace preferences
