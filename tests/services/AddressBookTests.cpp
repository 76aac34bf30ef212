// The address book: its file written and read back, and read through the runtime classes.

#include "tests/services/ServicesFixture.h"

namespace ombrel::testing {
namespace {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

// Covers a person with several numbers, names differing only in case, a non-ASCII name, people
// with empty lists, and two favourites (the last field), zoë and Carl.
const std::vector<Contact> kContacts = {
    { "Anna Berg", { "+1 (555) 010-7788", "555 0101" }, { "anna@example.com" }, false },
    { "zoë", {}, {}, true },
    { "Carl", {}, { "carl@example.com", "c@example.org" }, true },
    { "ANNA BERG", { "0123-456" }, {}, false },
};

TEST_F(ServicesTest, PeopleComeBackByRecordNumberWithValuesInOrder)
{
    // writeBook returns each contact's record number, in the order given.
    std::vector<std::int32_t> ids = writeBook(kContacts);
    auto people = addressbook::readPeople();
    ASSERT_TRUE(people);
    ASSERT_EQ(people->size(), kContacts.size());
    for (std::size_t i = 0; i < kContacts.size(); ++i) {
        EXPECT_EQ((*people)[i].recordID, ids[i]);
        EXPECT_EQ((*people)[i].displayName, kContacts[i].name);
        EXPECT_EQ((*people)[i].phoneNumbers, kContacts[i].numbers);
        EXPECT_EQ((*people)[i].emails, kContacts[i].emails);
    }
}

TEST_F(ServicesTest, ValuesWrittenInAnyOrderGoToTheirPeopleInTheBooksOrder)
{
    writeBook({ { "Anna", {}, {}, false }, { "Bob", {}, {}, false }, { "Carl", {}, {}, false } });
    // Property 3 rows become phone numbers and property 4 rows emails; the row for record 99 has
    // no person and property 5 is neither, so both are dropped.
    sql(bookPath(), "INSERT INTO ABMultiValue (record_id, property, value) VALUES (2, 3, 'b1'), (1, 4, 'a@x'), (3, 3, 'c1'),"
                    " (1, 3, 'a1'), (2, 3, 'b2'), (99, 3, 'nobody'), (1, 3, 'a2'), (2, 5, 'another property'), (1, 4, 'a@y');");
    struct Expected {
        std::vector<std::string> numbers, emails;
    };
    // Each person's values keep the order their rows were inserted, e.g. a1 before a2, however
    // they interleave with other people's rows.
    const Expected expected[] = { { { "a1", "a2" }, { "a@x", "a@y" } }, { { "b1", "b2" }, {} }, { { "c1" }, {} } };
    auto records = addressbook::readPeople();
    ASSERT_TRUE(records);
    // The runtime class must give the same people and values as the reader.
    auto people = runtime::send<std::vector<Ref<Object>>>(cls("IMPerson"), Sel("allPeople"));
    ASSERT_EQ(records->size(), std::size(expected));
    ASSERT_EQ(people.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ((*records)[i].phoneNumbers, expected[i].numbers) << i;
        EXPECT_EQ((*records)[i].emails, expected[i].emails) << i;
        EXPECT_EQ(runtime::send<std::vector<std::string>>(people[i], Sel("phoneNumbers")), expected[i].numbers) << i;
        EXPECT_EQ(runtime::send<std::vector<std::string>>(people[i], Sel("emails")), expected[i].emails) << i;
    }
}

TEST_F(ServicesTest, FavouritesKeepTheirOrderAndLeaveOutPeopleWhoAreGone)
{
    std::vector<std::int32_t> ids = writeBook(kContacts);
    // Carl first, then zoë, then a favourite whose person was deleted.
    sql(bookPath(), "DELETE FROM ABFavorite; INSERT INTO ABFavorite (record_id) VALUES (3), (2), (99);");
    auto favorites = addressbook::readFavorites();
    ASSERT_TRUE(favorites);
    ASSERT_EQ(favorites->size(), 2u);
    EXPECT_EQ((*favorites)[0].recordID, ids[2]);
    EXPECT_EQ((*favorites)[0].displayName, "Carl");
    EXPECT_EQ((*favorites)[1].recordID, ids[1]);
}

TEST_F(ServicesTest, ClassesAnswerThroughTheRuntime)
{
    std::vector<std::int32_t> ids = writeBook(kContacts);
    auto people = runtime::send<std::vector<Ref<Object>>>(cls("IMPerson"), Sel("allPeople"));
    ASSERT_EQ(people.size(), kContacts.size());
    for (std::size_t i = 0; i < kContacts.size(); ++i) {
        EXPECT_EQ(runtime::send<std::int32_t>(people[i], Sel("recordID")), ids[i]);
        EXPECT_EQ(runtime::send<std::string>(people[i], Sel("displayName")), kContacts[i].name);
        EXPECT_EQ(runtime::send<std::vector<std::string>>(people[i], Sel("phoneNumbers")), kContacts[i].numbers);
        EXPECT_EQ(runtime::send<std::vector<std::string>>(people[i], Sel("emails")), kContacts[i].emails);
    }
    Object* manager = runtime::send<Object*>(cls("ABFavoritesListManager"), Sel("sharedInstance"));
    ASSERT_TRUE(manager);
    // sharedInstance answers the same object on each call.
    EXPECT_EQ(manager, runtime::send<Object*>(cls("ABFavoritesListManager"), Sel("sharedInstance")));
    // Without the delete above, favourites come in the order writeBook wrote them: zoë, then Carl;
    // _abUid gives each one's record number.
    auto entries = runtime::send<std::vector<Ref<Object>>>(manager, Sel("entries"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(runtime::send<std::string>(entries[0], Sel("displayName")), "zoë");
    EXPECT_EQ(runtime::send<std::int32_t>(entries[0], Sel("_abUid")), ids[1]);
    EXPECT_EQ(runtime::send<std::int32_t>(entries[1], Sel("_abUid")), ids[2]);
}

TEST_F(ServicesTest, EveryCallReadsTheFileAfresh)
{
    writeBook({ kContacts[0] });
    auto before = runtime::send<std::vector<Ref<Object>>>(cls("IMPerson"), Sel("allPeople"));
    // The second write adds zoë to the same book, so a cached answer would still give one person
    // where a fresh read gives two.
    writeBook({ kContacts[1] });
    auto after = runtime::send<std::vector<Ref<Object>>>(cls("IMPerson"), Sel("allPeople"));
    EXPECT_EQ(before.size(), 1u);
    EXPECT_EQ(after.size(), 2u);
    // Only zoë of the two is a favourite.
    EXPECT_EQ(runtime::send<std::vector<Ref<Object>>>(runtime::send<Object*>(cls("ABFavoritesListManager"), Sel("sharedInstance")), Sel("entries")).size(), 1u);
}

TEST_F(ServicesTest, NamesThatAreNotValidUTF8OrVeryLongAreReadSafely)
{
    std::string longName(100'000, 'x');
    // The 100,000-byte name starts with a two-byte character, to be kept whole, not cut.
    longName.replace(0, 4, "Zoë "); // multi-byte characters in it too
    // The name holds two invalid bytes and the number one; each invalid byte comes back as the
    // replacement character EF BF BD, so the name gets two.
    writeBook({ { "Bad \xFF\xC3 name", { "55\xFE" "5" }, {}, true }, { longName, {}, {}, false } });
    auto people = runtime::send<std::vector<Ref<Object>>>(cls("IMPerson"), Sel("allPeople"));
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(runtime::send<std::string>(people[0], Sel("displayName")), "Bad \xEF\xBF\xBD\xEF\xBF\xBD name");
    EXPECT_EQ(runtime::send<std::vector<std::string>>(people[0], Sel("phoneNumbers")), std::vector<std::string>{ "55\xEF\xBF\xBD" "5" });
    EXPECT_EQ(runtime::send<std::string>(people[1], Sel("displayName")), longName);
    auto entries = runtime::send<std::vector<Ref<Object>>>(runtime::send<Object*>(cls("ABFavoritesListManager"), Sel("sharedInstance")), Sel("entries"));
    ASSERT_EQ(entries.size(), 1u);
    // Favourites apply the same replacement to the name.
    EXPECT_EQ(runtime::send<std::string>(entries[0], Sel("displayName")), "Bad \xEF\xBF\xBD\xEF\xBF\xBD name");
}

TEST_F(ServicesTest, RecordNumbersBeyondThirtyTwoBitsAreLeftOut)
{
    writeBook({ kContacts[0] });
    // 4294967297 is 2^32 + 1, too wide for a 32-bit record number, so the person and its value are
    // skipped and only Anna remains.
    sql(bookPath(), "INSERT INTO ABPerson (ROWID, DisplayName) VALUES (4294967297, 'Wide');"
                    "INSERT INTO ABMultiValue (record_id, property, value) VALUES (4294967297, 3, '555');");
    auto people = addressbook::readPeople();
    ASSERT_TRUE(people);
    ASSERT_EQ(people->size(), 1u);
    EXPECT_EQ((*people)[0].displayName, "Anna Berg");
    EXPECT_EQ((*people)[0].phoneNumbers, kContacts[0].numbers);
}

// Each case runs in a process of its own, so nothing is registered before this one.
TEST(AddressBookClasses, ADeviceCanLackSomeOfThem)
{
    // The filter returns false for IMPerson alone, so every other class is registered and IMPerson
    // is not.
    addressbook::registerAddressBookClasses([](std::string_view name) { return name != "IMPerson"; });
    EXPECT_FALSE(runtime::lookUpClass("IMPerson"));
    EXPECT_TRUE(runtime::lookUpClass("ABFavoritesListManager"));
    // A later call with no filter registers the class the first one left out.
    addressbook::registerAddressBookClasses();
    EXPECT_TRUE(runtime::lookUpClass("IMPerson"));
}

} // namespace
} // namespace ombrel::testing
