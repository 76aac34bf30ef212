#pragma once
// The command's side of the phone's databases: fills a device's address book and media library
// (under the device root set in foundation) with given contents.

#include "sim/DemoContent.h"

#include <string>

namespace ombrel::sim {

// Replace the whole file: the new one is built beside it and renamed over it, so the phone reads
// the old book or the new one, never half of one. Answer an empty text, or why it failed.
std::string replaceAddressBook(const std::vector<DemoContact>&);
std::string replaceMediaLibrary(const DemoLibrary&);

// Host paths of the device's files; empty when no device root is set.
std::string addressBookHostPath();
std::string mediaLibraryHostPath();

} // namespace ombrel::sim
