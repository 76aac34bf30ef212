#pragma once
// The contacts panel's pure parts: one row's record text, the action sheet's buttons for a contact,
// what a tapped button does, and the cleaning of a number for dialling. No platform here, so each
// is tested as a table.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plugins::contacts {

// Name, delimiter and identifier with nothing between them: one text per row, cut at the
// delimiter to read the name (part 0) and identifier (part 1) back.
inline constexpr std::string_view kRecordDelimiter = "CONTACTSPLIT||71640258||3807||QRV||71640258||CONTACTSPLIT";
std::string makeRecord(std::string_view name, std::string_view identifier);
std::pair<std::string, std::string> splitRecord(std::string_view record);

// The records sorted by the platform's localised, case-insensitive comparison of the whole text,
// so equal names fall in the order of their identifiers as text; records the comparison finds
// equal are put in that order too, whatever order they came in.
void sortRecords(std::vector<std::string>& records);

// A person of the address book as the list shows it.
struct ListedPerson {
    std::int32_t recordID = 0;
    std::string name;
};
// The list of all contacts: one record per record number (a later person with the same number
// replaces an earlier one, as in the contact map), sorted as sortRecords sorts.
std::vector<std::string> contactRecords(std::vector<ListedPerson> people);

// The action sheet for a contact: the main (destructive, first) button, then the others in order,
// then "Cancel".
struct SheetButtons {
    std::string main;
    std::vector<std::string> others;
};
// Numbers and addresses in the address book's order; `textMessages` from system 6.0 on.
SheetButtons sheetButtons(std::vector<std::string> numbers, std::vector<std::string> emails, bool textMessages);

// The prefixes of a number's buttons.
inline constexpr std::string_view kCallPrefix = "Call ", kTextPrefix = "Text ";

enum class ButtonAction { None, Call, Text, Mail };
// What a tapped button title does, with the number or address it goes to: a title that begins with
// "Call " dials, one that begins with "Text " texts (only where the sheet offers texts), any other
// mails its address.
std::pair<ButtonAction, std::string> buttonAction(std::string_view title, bool textMessages);

// Keeps only the dialling characters "+,;*#0123456789": "Call +1 (555) 010-7788" -> "+15550107788".
std::string strippedString(std::string_view text);

} // namespace plugins::contacts
