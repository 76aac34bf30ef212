#include "plugins/contacts/ContactRecords.h"
#include "platform/foundation/Collation.h"
#include <algorithm>
#include <unordered_map>

namespace plugins::contacts {

namespace {

constexpr std::string_view kDialling = "+,;*#0123456789";

} // namespace

std::string makeRecord(std::string_view name, std::string_view identifier)
{
    std::string record;
    record.reserve(name.size() + kRecordDelimiter.size() + identifier.size());
    record.append(name).append(kRecordDelimiter).append(identifier);
    return record;
}

std::pair<std::string, std::string> splitRecord(std::string_view record)
{
    std::size_t at = record.find(kRecordDelimiter);
    if (at == std::string_view::npos)
        return { std::string(record), std::string() };
    std::string_view rest = record.substr(at + kRecordDelimiter.size());
    // A name holding the delimiter itself is cut at its first occurrence, as a split would; the
    // identifier is what follows up to any further delimiter.
    return { std::string(record.substr(0, at)), std::string(rest.substr(0, rest.find(kRecordDelimiter))) };
}

void sortRecords(std::vector<std::string>& records)
{
    // Ties are broken by the identifier text, the order of the contact map's keys that the records
    // are made in, so the list does not depend on the order the people were read in.
    std::stable_sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
        if (int order = foundation::localizedCaseInsensitiveCompare(a, b))
            return order < 0;
        return splitRecord(a).second < splitRecord(b).second;
    });
}

std::vector<std::string> contactRecords(std::vector<ListedPerson> people)
{
    std::unordered_map<std::int32_t, std::size_t> firstAt;
    firstAt.reserve(people.size());
    std::vector<std::string> records;
    records.reserve(people.size());
    for (std::size_t i = 0; i < people.size(); ++i) {
        auto [at, fresh] = firstAt.try_emplace(people[i].recordID, records.size());
        if (fresh)
            records.push_back({});
        records[at->second] = makeRecord(people[i].name, std::to_string(people[i].recordID));
    }
    sortRecords(records);
    return records;
}

SheetButtons sheetButtons(std::vector<std::string> numbers, std::vector<std::string> emails, bool textMessages)
{
    bool callable = !numbers.empty() || !emails.empty();
    std::string first = callable ? std::string() : std::string("No Number");
    bool haveFirst = !callable;
    if (!numbers.empty()) {
        first = numbers.front();
        numbers.erase(numbers.begin());
        haveFirst = true;
    }
    if (!haveFirst || first.empty()) {
        // No number, or an empty first one: the first address stands in, without "Call ".
        if (!emails.empty()) {
            first = emails.front();
            emails.erase(emails.begin());
        } else {
            first = "No Number"; // a harmless button that leads to nothing
        }
        callable = false;
    }
    SheetButtons buttons;
    buttons.main = (callable ? "Call " : "") + first;
    if (callable && textMessages)
        buttons.others.push_back("Text " + first);
    for (const std::string& n : numbers) {
        buttons.others.push_back("Call " + n);
        if (textMessages)
            buttons.others.push_back("Text " + n);
    }
    for (const std::string& e : emails)
        if (!e.empty())
            buttons.others.push_back(e);
    buttons.others.push_back("Cancel");
    return buttons;
}

std::pair<ButtonAction, std::string> buttonAction(std::string_view title)
{
    if (title == "Cancel" || title == "No Number")
        return { ButtonAction::None, {} };
    if (title.find("Call") != std::string_view::npos)
        return { ButtonAction::Call, strippedString(title) };
    if (title.find("Text") != std::string_view::npos)
        return { ButtonAction::Text, strippedString(title) };
    return { ButtonAction::Mail, std::string(title) };
}

std::string strippedString(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (kDialling.find(c) != std::string_view::npos)
            out.push_back(c);
    return out;
}

} // namespace plugins::contacts
