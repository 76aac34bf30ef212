// The contacts panel on a booted phone with the demo address book: what it lists is the book as
// it was when the lock view made the panel, however late the list first asks for its rows.
#include "platform/runtime/Send.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "tests/lockview/DeviceFixture.h"

using namespace lockviewtest;
using runtime::Object;
using runtime::Sel;

namespace {

constexpr const char* kContactsPlugin = "vellumdrift274615-com.qx.contacts-imsosupercool";

struct ContactsPanel : DeviceFixture { };

TEST_F(ContactsPanel, ListsTheBookAsItWasWhenThePanelWasMade)
{
    makeRoot();
    setSetting("kRightView", kContactsPlugin);
    boot();
    auto* panel = static_cast<uikit::View*>(runtime::send<Object*>(lockView(), Sel("rightSideView")));
    ASSERT_NE(panel, nullptr);
    std::optional<std::vector<addressbook::PersonRecord>> before = addressbook::readPeople();
    ASSERT_TRUE(before && !before->empty());

    // Someone joins the book after the lock; the panel was made at the lock.
    {
        auto writer = addressbook::AddressBookWriter::open(root + addressbook::kAddressBookPath);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->addPerson("Aaron Aardvark", { "555 0100" }, {}));
        ASSERT_TRUE(writer->commit());
    }
    ASSERT_EQ(addressbook::readPeople()->size(), before->size() + 1);

    // The finger pulls the panel in: its list shows rows from here on.
    device->touchDown(317, 240);
    device->touchMove(200, 240);
    auto sections = runtime::send<std::int32_t>(panel, Sel("numberOfSectionsInTableView:"), static_cast<Object*>(nullptr));
    ASSERT_GE(sections, 1);
    std::int32_t contacts = sections - 1; // after the favourites, when there are any
    EXPECT_EQ(runtime::send<std::string>(panel, Sel("tableView:titleForHeaderInSection:"), static_cast<Object*>(nullptr), contacts), "Contacts");
    EXPECT_EQ(runtime::send<std::int32_t>(panel, Sel("tableView:numberOfRowsInSection:"), static_cast<Object*>(nullptr), contacts),
        std::int32_t(before->size()));
    device->touchUp(200, 240);
}

} // namespace
