#include "plugins/contacts/ContactRecords.h"
#include "platform/foundation/Collation.h"
#include <algorithm>
#include <numeric>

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

namespace {

// The records' order: the localised comparison of the whole text, then, for records it finds
// equal, the identifier text, the order of the contact map's keys that the records are made in, so
// that the list does not depend on the order the people were read in.
bool recordBefore(const std::string& a, const std::string& b)
{
    if (int order = foundation::localizedCaseInsensitiveCompare(a, b))
        return order < 0;
    return splitRecord(a).second < splitRecord(b).second;
}

} // namespace

void sortRecords(std::vector<std::string>& records)
{
    // Positions are sorted rather than the records themselves: the merge then moves a number per
    // step instead of a string, and its buffer is a quarter of the size.
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return recordBefore(records[a], records[b]); });
    std::vector<std::string> sorted;
    sorted.reserve(records.size());
    for (std::size_t at : order)
        sorted.push_back(std::move(records[at]));
    records = std::move(sorted);
}

std::vector<std::string> contactRecords(std::vector<ListedPerson> people)
{
    // By record number, the last read of each number kept. The address book lists people by
    // number already, so this is usually only a check.
    auto byNumber = [](const ListedPerson& a, const ListedPerson& b) { return a.recordID < b.recordID; };
    if (!std::is_sorted(people.begin(), people.end(), byNumber))
        std::stable_sort(people.begin(), people.end(), byNumber);
    std::vector<std::string> records;
    records.reserve(people.size());
    for (std::size_t i = 0; i < people.size(); ++i)
        if (i + 1 == people.size() || people[i + 1].recordID != people[i].recordID)
            records.push_back(makeRecord(people[i].name, std::to_string(people[i].recordID)));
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
    buttons.main = (callable ? std::string(kCallPrefix) : std::string()) + first;
    if (callable && textMessages)
        buttons.others.push_back(std::string(kTextPrefix) + first);
    for (const std::string& n : numbers) {
        buttons.others.push_back(std::string(kCallPrefix) + n);
        if (textMessages)
            buttons.others.push_back(std::string(kTextPrefix) + n);
    }
    for (const std::string& e : emails)
        if (!e.empty())
            buttons.others.push_back(e);
    buttons.others.push_back("Cancel");
    return buttons;
}

std::pair<ButtonAction, std::string> buttonAction(std::string_view title, bool textMessages)
{
    if (title == "Cancel" || title == "No Number")
        return { ButtonAction::None, {} };
    // The sheet wrote these titles itself: a number's buttons begin with its own prefixes, and
    // every other button is an address, whatever words it holds ("Call.Centre@example.com").
    if (title.starts_with(kCallPrefix))
        return { ButtonAction::Call, strippedString(title) };
    if (textMessages && title.starts_with(kTextPrefix))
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
