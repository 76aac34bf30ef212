#pragma once
// `ombrel notes`: lists a device's Notes store as the phone reads it.

#include <iosfwd>
#include <string>

namespace ombrel::sim {

struct NotesOptions {
    std::string root; // empty means the default device root
    bool json = false;
};

// Answers the exit status: 0 listed (a device without a store lists no notes), 2 not a device
// root, or a store that cannot be read (damaged, not a Notes store, held by a writer). Reading
// never changes the store.
int runNotes(const NotesOptions&, std::ostream& out, std::ostream& err);

} // namespace ombrel::sim
