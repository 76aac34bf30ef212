#include "sim/ContactsCommand.h"

#include "platform/foundation/FileManager.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "sim/PhoneDataInput.h"
#include "sim/PhoneDatabases.h"
#include "sim/RootFolder.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

namespace ombrel::sim {

namespace {

std::optional<std::string> requestProblem(const ContactsOptions& options)
{
    if (auto problem = nameProblem(options.name))
        return problem;
    for (const std::string& number : options.numbers)
        if (auto problem = numberProblem(number))
            return problem;
    for (const std::string& email : options.emails)
        if (auto problem = emailProblem(email))
            return problem;
    return std::nullopt;
}

int add(const ContactsOptions& options, std::ostream& out, std::ostream& err)
{
    std::string path = addressBookHostPath();
    if (!foundation::createDirectories(std::filesystem::path(path).parent_path().string())) {
        err << "ombrel contacts: cannot make the folder of " << addressbook::kAddressBookPath << '\n';
        return 1;
    }
    auto writer = addressbook::AddressBookWriter::open(path);
    if (!writer) {
        err << "ombrel contacts: cannot write the address book " << path << " (not an address book?)\n";
        return 1;
    }
    auto id = writer->addPerson(options.name, options.numbers, options.emails);
    if (!id || (options.favourite && !writer->addFavorite(*id)) || !writer->commit()) {
        err << "ombrel contacts: could not add to the address book: " << writer->errorMessage() << '\n';
        return 1;
    }
    out << "added #" << *id << ' ' << options.name << (options.favourite ? " (favourite)" : "") << '\n';
    return 0;
}

int list(bool json, std::ostream& out, std::ostream& err)
{
    std::vector<addressbook::PersonRecord> people;
    std::vector<addressbook::FavoriteRecord> favorites;
    if (foundation::fileExists(addressBookHostPath())) {
        auto readPeople = addressbook::readPeople();
        auto readFavorites = addressbook::readFavorites();
        if (!readPeople || !readFavorites) {
            err << "ombrel contacts: cannot read the address book " << addressBookHostPath()
                << " (damaged, or held by a writer); the phone shows it empty\n";
            return 1;
        }
        people = std::move(*readPeople);
        favorites = std::move(*readFavorites);
    }
    if (json) {
        nlohmann::ordered_json doc = { { "contacts", nlohmann::ordered_json::array() }, { "favorites", nlohmann::ordered_json::array() } };
        for (const auto& p : people)
            doc["contacts"].push_back({ { "recordID", p.recordID }, { "name", p.displayName }, { "numbers", p.phoneNumbers }, { "emails", p.emails } });
        for (const auto& f : favorites)
            doc["favorites"].push_back({ { "recordID", f.recordID }, { "name", f.displayName } });
        out << doc.dump(2) << '\n';
        return 0;
    }
    std::map<std::int32_t, std::size_t> favouritePlace;
    for (std::size_t i = 0; i < favorites.size(); ++i)
        favouritePlace.emplace(favorites[i].recordID, i + 1);
    for (const auto& p : people) {
        out << '#' << p.recordID << ' ' << p.displayName;
        if (auto place = favouritePlace.find(p.recordID); place != favouritePlace.end())
            out << " (favourite " << place->second << ')';
        out << '\n';
        for (const std::string& number : p.phoneNumbers)
            out << "    number " << number << '\n';
        for (const std::string& email : p.emails)
            out << "    email  " << email << '\n';
    }
    out << people.size() << (people.size() == 1 ? " contact, " : " contacts, ") << favorites.size()
        << (favorites.size() == 1 ? " favourite\n" : " favourites\n");
    return 0;
}

} // namespace

int runContacts(const ContactsOptions& options, std::ostream& out, std::ostream& err)
{
    // Checked before the device is touched: a refused request changes nothing.
    if (options.verb == "add") {
        if (auto problem = requestProblem(options)) {
            err << "ombrel contacts: " << *problem << "; nothing was added\n";
            return 2;
        }
    }
    if (!useDeviceRoot(options.root, "contacts", err))
        return 2;
    if (options.verb == "add")
        return add(options, out, err);
    if (options.verb == "list")
        return list(options.json, out, err);
    err << "ombrel contacts: unknown verb " << options.verb << '\n';
    return 2;
}

} // namespace ombrel::sim
