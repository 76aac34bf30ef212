#pragma once
// `ombrel contacts`: adds people to a device's address book and lists it as the phone reads it.

#include <iosfwd>
#include <string>
#include <vector>

namespace ombrel::sim {

struct ContactsOptions {
    std::string root;  // empty means the default device root
    std::string verb;  // add, list
    std::string name;  // add
    std::vector<std::string> numbers, emails;
    bool favourite = false;
    bool json = false; // list
};

// Answers the exit status: 0 done, 1 the address book could not be read or written, 2 a bad
// request (an empty name, a number without a digit, a bad address, not a device root), which
// leaves the file untouched.
int runContacts(const ContactsOptions&, std::ostream& out, std::ostream& err);

} // namespace ombrel::sim
