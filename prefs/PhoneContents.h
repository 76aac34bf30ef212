#pragma once
// What the phone holds that a side panel can show a stranger: the people of the address book (their
// numbers and addresses) and favourites, and the playlists of the media library, counted into the
// audit's facts, with the names of the installed applications the row and the folder open. Shared
// by the pane's audit page and `ombrel audit`.

#include "settings/StrangerAudit.h"
#include <string>

namespace ombrel::prefs {

// Adds them to `facts`; a missing file adds nothing. Answers an empty text, or which file exists
// but cannot be read (damaged, held by a writer).
std::string addPhoneContents(DeviceFacts& facts);

} // namespace ombrel::prefs
