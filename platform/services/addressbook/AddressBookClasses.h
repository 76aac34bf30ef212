#pragma once
// The address book as the phone's programs reach it, by class name through the runtime:
//
//   "IMPerson" (NSObject)
//     class "allPeople"  std::vector<runtime::Ref<runtime::Object>>()  every person, by record number
//     "recordID"         std::int32_t()
//     "displayName"      std::string()
//     "phoneNumbers"     std::vector<std::string>()   in the book's order
//     "emails"           std::vector<std::string>()   in the book's order
//   "ABFavoritesListManager" (NSObject)
//     class "sharedInstance"  runtime::Object*()      one manager for the process
//     "entries"          std::vector<runtime::Ref<runtime::Object>>()  the favourites, in order
//   "ABFavoritesEntry" (NSObject)
//     "displayName"      std::string()
//     "_abUid"           std::int32_t()               the person's record number
//
// Every call reads the book file afresh (kAddressBookPath in the device root), read-only; a book
// that cannot be read answers empty lists.

#include <functional>
#include <string_view>

namespace addressbook {

// Registers the classes the filter wants (all when it is empty), so that a device can be made
// without some of them, as a phone without the framework. Registering twice does nothing more.
void registerAddressBookClasses(const std::function<bool(std::string_view className)>& wanted = {});

} // namespace addressbook
