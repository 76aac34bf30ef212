// The Notes store through the command: the empty store init makes, `ombrel notes` listing what was
// saved (as text and as JSON, with each body), and the errors for a bad store or a folder that is
// not a device root, which leave the files as they were.

#include "platform/foundation/DeviceRoot.h"
#include "platform/services/notes/NotesStore.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ombrel {
namespace {

using testing::fileState;
using testing::FileState;
using testing::ombrel;
using testing::Result;

class NotesCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Result made = ombrel({ "init", "--root", root });
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_NE(made.out.find("notes    empty store in /var/mobile/Library/Notes/notes.sqlitedb"), std::string::npos) << made.out;
        foundation::setDeviceRoot(root);
    }
    Result notes(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> arguments = { "notes", "--root", root };
        arguments.insert(arguments.end(), more.begin(), more.end());
        return ombrel(std::move(arguments));
    }
    std::string storePath() const { return root + notes::kNotesStorePath; }

    testing::TempDeviceRoot m_folder;
    std::string root = m_folder.folder() + "/device";
};

TEST_F(NotesCliTest, ListsTheSavedNotesAsTextAndJSON)
{
    // The empty store init made, and no store at all, both list no notes.
    for (bool removed : { false, true }) {
        if (removed)
            std::filesystem::remove(storePath());
        Result empty = notes();
        EXPECT_EQ(empty.status, 0) << empty.err;
        EXPECT_EQ(empty.out, "0 notes in /var/mobile/Library/Notes/notes.sqlitedb\n");
    }

    // 2026-12-12T10:00:00Z and a second later.
    ASSERT_TRUE(notes::saveNotes({
        { 1, notes::kLocalStoreID, "Buy milk", "Buy milk", "Buy milk<div>eggs</div>", 1797069600.0, 1797069601.0 },
        { 2, notes::kLocalStoreID, "Café", "Café", std::string("bad \xff byte"), 1797069600.0, 1797069601.0 },
    }));
    FileState before = fileState(storePath());
    Result text = notes();
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "#1 Buy milk\n    summary Buy milk\n    date    2026-12-12T10:00:01Z\n"
                        "#2 Café\n    summary Café\n    date    2026-12-12T10:00:01Z\n"
                        "2 notes in /var/mobile/Library/Notes/notes.sqlitedb\n");

    Result json = notes({ "--json" });
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.out;
    ASSERT_EQ(doc["notes"].size(), 2u);
    EXPECT_EQ(doc["notes"][0]["title"], "Buy milk");
    EXPECT_EQ(doc["notes"][0]["summary"], "Buy milk");
    EXPECT_EQ(doc["notes"][0]["body"], "Buy milk<div>eggs</div>");
    EXPECT_EQ(doc["notes"][0]["creationDate"], "2026-12-12T10:00:00Z");
    EXPECT_EQ(doc["notes"][0]["modificationDate"], "2026-12-12T10:00:01Z");
    EXPECT_EQ(doc["notes"][1]["body"], "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(fileState(storePath()), before);

    // Init again keeps the notes.
    Result again = ombrel({ "init", "--root", root });
    EXPECT_NE(again.out.find("notes    kept"), std::string::npos) << again.out;
    EXPECT_EQ(fileState(storePath()).bytes, before.bytes);
}

TEST_F(NotesCliTest, ABadStoreOrRootIsAnErrorAndChangesNothing)
{
    enum class Bad { Empty, Garbage, OtherSchema, HeldExclusively, NotADeviceRoot };
    struct Case {
        const char* name;
        Bad bad;
        const char* message;
    };
    const Case cases[] = {
        { "an empty file", Bad::Empty, "cannot read the Notes store" },
        { "not a database", Bad::Garbage, "cannot read the Notes store" },
        { "another kind of database", Bad::OtherSchema, "cannot read the Notes store" },
        { "held by a writer", Bad::HeldExclusively, "cannot read the Notes store" },
        { "not a device root", Bad::NotADeviceRoot, "not a device root" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(storePath());
        std::unique_ptr<testing::Holder> holder;
        switch (c.bad) {
        case Bad::Empty:
            testing::writeBytes(storePath(), "");
            break;
        case Bad::Garbage:
            testing::writeBytes(storePath(), testing::garbage(4096));
            break;
        case Bad::OtherSchema:
            testing::sql(storePath(), "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);");
            break;
        case Bad::HeldExclusively:
        case Bad::NotADeviceRoot:
            ASSERT_TRUE(notes::makeStoreIfMissing());
            break;
        }
        FileState before = fileState(storePath());
        // Taken after the file was read here: closing any descriptor of a file drops the locks this
        // process holds on it, so the writer's lock must not meet a read of ours.
        if (c.bad == Bad::HeldExclusively)
            holder = std::make_unique<testing::Holder>(storePath(), "BEGIN EXCLUSIVE; DELETE FROM Note;");
        for (const char* json : { "", "--json" }) {
            std::vector<std::string> arguments = { "notes", "--root", c.bad == Bad::NotADeviceRoot ? m_folder.folder() : root };
            if (*json)
                arguments.push_back(json);
            Result r = ombrel(arguments);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
        holder.reset();
        EXPECT_EQ(fileState(storePath()), before);
    }
}

} // namespace
} // namespace ombrel
