/*
 * Lists the device's Notes store as indented text or JSON after selecting the device root. Every
 * note is read at once, and each date is printed in UTC. When the store file does not exist, the
 * listing is empty and the status is 0. When the file exists but cannot be read, the store is
 * reported and left alone.
 */
#include "sim/NotesCommand.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/services/notes/NotesStore.h"
#include "sim/RootFolder.h"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>

namespace ombrel::sim {

namespace {

// ISO 8601 in UTC, to the second: the same text on every machine whatever its time zone.
std::string dateText(double secondsSince1970)
{
    // This refuses NaN, infinities and magnitudes beyond 1e15 before the cast to time_t, keeping
    // the cast within range.
    if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > 1e15)
        return "?";
    // floor rounds toward the past, so -0.1 becomes second -1 and prints as 1969-12-31T23:59:59Z.
    std::time_t t = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm tm {};
    char text[40] = {};
    if (!::gmtime_r(&t, &tm) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm) == 0)
        return "?";
    return text;
}

} // namespace

int runNotes(const NotesOptions& options, std::ostream& out, std::ostream& err)
{
    if (!useDeviceRoot(options.root, "notes", err))
        return 2;
    // This host path serves only the existence check and the message; the reading itself is done
    // by readNotes.
    std::string hostPath = foundation::hostPath(notes::kNotesStorePath).value_or("");
    std::vector<notes::NoteRecord> found;
    if (foundation::fileExists(hostPath)) {
        auto read = notes::readNotes();
        if (!read) {
            err << "ombrel notes: cannot read the Notes store " << hostPath
                << " (damaged, not a Notes store, or held by a writer); it was left as it is\n";
            return 2;
        }
        found = std::move(*read);
    }
    // The JSON keeps key order (ordered_json) and carries both dates and the body; the text
    // listing shows only the modification date.
    if (options.json) {
        nlohmann::ordered_json doc = { { "notes", nlohmann::ordered_json::array() } };
        for (const auto& n : found)
            doc["notes"].push_back({ { "integerId", n.integerId }, { "title", n.title }, { "summary", n.summary },
                { "creationDate", dateText(n.creationDate) }, { "modificationDate", dateText(n.modificationDate) },
                { "body", n.body } });
        out << doc.dump(2) << '\n';
        return 0;
    }
    for (const auto& n : found) {
        out << '#' << n.integerId << ' ' << n.title << '\n'
            << "    summary " << n.summary << '\n'
            << "    date    " << dateText(n.modificationDate) << '\n';
    }
    // The last line counts notes in the singular or plural, for example "1 note in" or "3 notes
    // in", followed by the device path.
    out << found.size() << (found.size() == 1 ? " note" : " notes") << " in " << notes::kNotesStorePath << '\n';
    return 0;
}

} // namespace ombrel::sim
