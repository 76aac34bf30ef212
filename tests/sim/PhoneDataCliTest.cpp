// The address book and media library through the command: what init makes, what contacts and
// playlists add and list, and the requests they refuse without touching the files.

#include "tests/services/ServicesFixture.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDeviceRoot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace ombrel {
namespace {

using testing::fileBytes;
using testing::fileState;
using testing::ombrel;
using testing::Result;

// Each test gets its own temporary folder with a device root made by init, and drives the command
// as a separate process through ombrel().
class PhoneDataCliTest : public ::testing::Test {
protected:
    // Every test starts from a default init, so the demo address book and media library are in
    // place before the test body runs.
    void SetUp() override { init({}); }

    // Extra options go after "init --root ROOT"; an ASSERT here returns only from this helper, so
    // the calling test goes on after a failed init.
    void init(std::vector<std::string> more)
    {
        std::vector<std::string> arguments = { "init", "--root", root };
        arguments.insert(arguments.end(), more.begin(), more.end());
        Result made = ombrel(arguments);
        ASSERT_EQ(made.status, 0) << made.err;
    }
    // The command word and the root are put in front, so run("contacts", {"list", "--json"})
    // becomes "contacts --root ROOT list --json".
    Result run(const char* command, std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), { command, "--root", root });
        return ombrel(std::move(arguments));
    }
    nlohmann::json listed(const char* command) const
    {
        Result r = run(command, { "list", "--json" });
        EXPECT_EQ(r.status, 0) << r.err;
        // Parsing without exceptions turns output that is not JSON into a discarded value, so
        // later key lookups fail as ordinary expectations instead of throwing.
        return nlohmann::json::parse(r.out, nullptr, false);
    }
    // These are where init places the two databases under the device root; tests snapshot these
    // files or write into them directly.
    std::string bookPath() const { return root + "/var/mobile/Library/AddressBook/AddressBook.sqlitedb"; }
    std::string libraryPath() const { return root + "/var/mobile/Media/iTunes_Control/iTunes/MediaLibrary.sqlitedb"; }

    testing::TempDeviceRoot m_folder;
    // root is built from m_folder in its initialiser, which works only because m_folder is
    // declared first and so is constructed first.
    std::string root = m_folder.folder() + "/device";
};

TEST_F(PhoneDataCliTest, InitFillsBothWithTheDemo)
{
    // The demo data must hold the awkward cases a contacts list meets: names equal but for case, a
    // person with only e-mail, a person with nothing, and a number with blanks, parentheses and a
    // hyphen.
    nlohmann::json book = listed("contacts");
    const auto& contacts = book["contacts"];
    ASSERT_GE(contacts.size(), 24u);
    EXPECT_FALSE(book["favorites"].empty());
    std::set<std::string> names;
    bool withoutNumbers = false, withoutAnything = false, punctuatedNumber = false, caseTwins = false;
    for (const auto& c : contacts) {
        std::string name = c["name"], lower;
        // tolower gets the byte through unsigned char, because passing it a negative char is
        // undefined.
        for (char ch : name)
            lower += char(std::tolower(static_cast<unsigned char>(ch)));
        // insert() gives false in .second when the lower-cased name was already in the set, which
        // marks a pair of case twins.
        caseTwins = caseTwins || !names.insert(lower).second;
        withoutNumbers = withoutNumbers || (c["numbers"].empty() && !c["emails"].empty());
        withoutAnything = withoutAnything || (c["numbers"].empty() && c["emails"].empty());
        // A number counts as punctuated only if the one string has all three: a blank, a
        // parenthesis and a hyphen, as in "+1 (555) 010-7788".
        for (const std::string number : c["numbers"])
            punctuatedNumber = punctuatedNumber || (number.find_first_of(" ") != std::string::npos
                && number.find_first_of("()") != std::string::npos && number.find('-') != std::string::npos);
    }
    EXPECT_TRUE(caseTwins);
    EXPECT_TRUE(withoutNumbers);
    EXPECT_TRUE(withoutAnything);
    EXPECT_TRUE(punctuatedNumber);

    nlohmann::json library = listed("playlists");
    std::map<std::string, int> byName;
    // Counting each playlist name lets the check below find a name used by exactly two playlists.
    for (const auto& p : library["playlists"])
        ++byName[p["name"]];
    EXPECT_GE(library["playlists"].size(), 4u);
    EXPECT_TRUE(std::any_of(byName.begin(), byName.end(), [](const auto& n) { return n.second == 2; }));
}

TEST_F(PhoneDataCliTest, InitMakesBooksOfTheSizesAsked)
{
    struct Case {
        std::size_t contacts, playlists;
    };
    // Each init with sizes replaces both collections, so the same root goes from empty to small to
    // large, and the 10000-contact book is left for the check below.
    for (Case c : { Case { 0, 0 }, Case { 3, 2 }, Case { 10000, 1000 } }) {
        init({ "--contacts", std::to_string(c.contacts), "--playlists", std::to_string(c.playlists) });
        EXPECT_EQ(listed("contacts")["contacts"].size(), c.contacts);
        nlohmann::json library = listed("playlists");
        EXPECT_EQ(library["playlists"].size(), c.playlists);
    }
    // The generated names are all different, so a big book has no accidental twins beyond the demo's.
    nlohmann::json book = listed("contacts");
    // Counting distinct record IDs in a set shows the 10000 rows are separate records.
    std::set<std::int64_t> ids;
    for (const auto& c : book["contacts"])
        ids.insert(c["recordID"].get<std::int64_t>());
    EXPECT_EQ(ids.size(), 10000u);
}

TEST_F(PhoneDataCliTest, InitAgainKeepsAPersonsOwnUnlessSizesAreGiven)
{
    // A contact and a playlist added by the person must survive an init that changes only the
    // profile.
    ASSERT_EQ(run("contacts", { "add", "Nora" }).status, 0);
    ASSERT_EQ(run("playlists", { "add", "Mine" }).status, 0);
    std::size_t people = listed("contacts")["contacts"].size();
    std::size_t playlists = listed("playlists")["playlists"].size();
    init({ "--profile", "iphone4s-5.1.1" });
    EXPECT_EQ(listed("contacts")["contacts"].size(), people);
    EXPECT_EQ(listed("playlists")["playlists"].size(), playlists);
    // Giving --contacts rebuilds the address book at that size but leaves the media library, with
    // its added playlist, as it was.
    init({ "--contacts", "2" });
    EXPECT_EQ(listed("contacts")["contacts"].size(), 2u);
    EXPECT_EQ(listed("playlists")["playlists"].size(), playlists);
}

TEST_F(PhoneDataCliTest, ContactsAddAppearsInTheListWithItsRecordNumber)
{
    // Numbers keep their punctuation, commas and a trailing hash included, exactly as given;
    // --favourite also puts the new contact at the end of the favourites.
    Result added = run("contacts", { "add", "Nora Quist", "--number", "+1 (555) 010-7788", "--number", "555,1234#",
                                         "--email", "nora@example.com", "--favourite" });
    ASSERT_EQ(added.status, 0) << added.err;
    nlohmann::json book = listed("contacts");
    const auto& last = book["contacts"].back();
    EXPECT_EQ(last["name"], "Nora Quist");
    EXPECT_EQ(last["numbers"], nlohmann::json({ "+1 (555) 010-7788", "555,1234#" }));
    EXPECT_EQ(last["emails"], nlohmann::json({ "nora@example.com" }));
    // The add output names the new record as "#ID" followed by a blank, which ties it to the
    // recordID the listing shows.
    EXPECT_NE(added.out.find("#" + std::to_string(last["recordID"].get<int>()) + " "), std::string::npos) << added.out;
    EXPECT_EQ(book["favorites"].back()["recordID"], last["recordID"]);
    Result text = run("contacts", { "list" });
    // The text listing marks a favourite with its position, which for the newest favourite equals
    // the count of favourites.
    EXPECT_NE(text.out.find("Nora Quist (favourite " + std::to_string(book["favorites"].size()) + ")"), std::string::npos) << text.out;
}

TEST_F(PhoneDataCliTest, PlaylistsAddTakesTheLibrarysSongsAndMakesMoreWhenShort)
{
    // The library's song count before adding; asking for 3 more than exist makes the command
    // create the missing tracks, so with 10 songs a 13-song playlist ends with "Track 13" and the
    // library then holds 13.
    std::size_t songs = listed("playlists")["songs"];
    ASSERT_EQ(run("playlists", { "add", "Short", "--songs", "2" }).status, 0);
    ASSERT_EQ(run("playlists", { "add", "Long", "--songs", std::to_string(songs + 3) }).status, 0);
    ASSERT_EQ(run("playlists", { "add", "Short" }).status, 0); // names may repeat
    nlohmann::json library = listed("playlists");
    auto playlists = library["playlists"];
    ASSERT_GE(playlists.size(), 3u);
    // The three new playlists are the last three in the order they were added: Short, Long, then
    // the second Short.
    const auto& shortList = playlists[playlists.size() - 3];
    const auto& longList = playlists[playlists.size() - 2];
    EXPECT_EQ(shortList["name"], "Short");
    EXPECT_EQ(shortList["songs"].size(), 2u);
    EXPECT_EQ(longList["songs"].size(), songs + 3);
    EXPECT_EQ(longList["songs"].back(), "Track " + std::to_string(songs + 3));
    EXPECT_EQ(library["songs"], songs + 3);
    EXPECT_EQ(playlists.back()["name"], "Short");
}

TEST_F(PhoneDataCliTest, BadRequestsAreRefusedAndLeaveTheFilesAsTheyWere)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Each bad request must exit with status 2 and name its fault: empty or blank names, invalid
    // UTF-8, control characters, numbers with no digit, malformed e-mail addresses and counts that
    // are out of range or not numbers.
    const Case cases[] = {
        { { "contacts", "add", "" }, "name is empty" },
        { { "contacts", "add", "   " }, "name is empty" },
        { { "contacts", "add", "Bad \xFF" }, "not valid UTF-8" },
        { { "contacts", "add", "Two\nlines" }, "control character" },
        { { "contacts", "add", "Nora", "--number", "call me" }, "no digit" },
        { { "contacts", "add", "Nora", "--number", "+#*" }, "no digit" },
        { { "contacts", "add", "Nora", "--number", "555", "--number", "" }, "number is empty" },
        { { "contacts", "add", "Nora", "--email", "nora" }, "not an e-mail address" },
        { { "contacts", "add", "Nora", "--email", "nora@" }, "not an e-mail address" },
        { { "contacts", "add", "Nora", "--email", "no ra@example.com" }, "not an e-mail address" },
        { { "playlists", "add", "" }, "name is empty" },
        { { "playlists", "add", "Mix", "--songs", "-1" }, "--songs" },
        { { "playlists", "add", "Mix", "--songs", "10001" }, "--songs" },
        { { "playlists", "add", "Mix", "--songs", "many" }, "--songs" },
        { { "init", "--contacts", "-1" }, "--contacts" },
        { { "init", "--contacts", "1000001" }, "--contacts" },
        { { "init", "--playlists", "some" }, "--playlists" },
    };
    // fileState snapshots both databases before any request, so a refused request that wrote
    // anything shows up as a changed state.
    auto book = fileState(bookPath()), library = fileState(libraryPath());
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // --root goes right after the command word, before its subcommand and options.
        arguments.insert(arguments.begin() + 1, { "--root", root });
        Result r = ombrel(arguments);
        EXPECT_EQ(r.status, 2) << arguments[3];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(fileState(bookPath()), book) << arguments[3];
        EXPECT_EQ(fileState(libraryPath()), library) << arguments[3];
    }
}

TEST_F(PhoneDataCliTest, AFolderThatIsNotADeviceRootIsRefused)
{
    for (const char* command : { "contacts", "playlists" }) {
        // A folder that does not exist inside the temporary folder stands for one that is not a
        // device root; both commands refuse it as a usage error.
        Result r = ombrel({ command, "--root", m_folder.folder() + "/nothing", "list" });
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_NE(r.err.find("not a device root"), std::string::npos) << r.err;
    }
}

// Text written by another program that is not valid UTF-8, or very long, lists safely.
TEST_F(PhoneDataCliTest, NamesThatAreNotValidUTF8OrVeryLongListSafely)
{
    std::string longName(100'000, 'n');
    // Rows are written straight into the ABPerson table with sqlite, bypassing the command's
    // checks, the way another program could write them.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(bookPath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO ABPerson (DisplayName) VALUES (?1)", -1, &insert, nullptr), SQLITE_OK);
    for (const std::string& name : { std::string("Bad \xFF\xC3 name"), longName }) {
        // SQLITE_TRANSIENT makes sqlite copy the bytes, and the explicit size keeps the stray
        // bytes and the 100000-character name whole.
        sqlite3_bind_text(insert, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // Resetting lets the one prepared insert run again for the next name.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    nlohmann::json book = listed("contacts");
    ASSERT_TRUE(book.is_object());
    const auto& contacts = book["contacts"];
    ASSERT_GE(contacts.size(), 2u);
    // The bad name was inserted first, so it is second from last; each of its two stray bytes
    // comes back as the same three-byte sequence, in the JSON and in the text listing alike.
    EXPECT_EQ(contacts[contacts.size() - 2]["name"], "Bad \xEF\xBF\xBD\xEF\xBF\xBD name");
    EXPECT_EQ(contacts.back()["name"], longName);
    Result text = run("contacts", { "list" });
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Bad \xEF\xBF\xBD\xEF\xBF\xBD name"), std::string::npos);
}

// A damaged file is reported, not repaired or replaced: it is the person's.
TEST_F(PhoneDataCliTest, DamagedFilesAreReportedAndLeftAlone)
{
    // Both databases are overwritten with bytes that are not a database.
    for (const std::string& path : { bookPath(), libraryPath() })
        testing::writeBytes(path, "not a database, just some bytes that are long enough to look like a header....");
    auto book = fileState(bookPath()), library = fileState(libraryPath());
    for (const auto& arguments : std::vector<std::vector<std::string>> {
             { "contacts", "list" }, { "contacts", "add", "Nora" }, { "playlists", "list" }, { "playlists", "add", "Mix" } }) {
        std::vector<std::string> a = arguments;
        a.insert(a.begin() + 1, { "--root", root });
        Result r = ombrel(a);
        // A damaged file is a run-time failure with status 1, not a usage error with status 2, and
        // every command must say something on standard error.
        EXPECT_EQ(r.status, 1) << a[0] << ' ' << a[3];
        EXPECT_FALSE(r.err.empty());
    }
    // Neither listing nor adding may rewrite the damaged files.
    EXPECT_EQ(fileState(bookPath()), book);
    EXPECT_EQ(fileState(libraryPath()), library);
}

} // namespace
} // namespace ombrel
