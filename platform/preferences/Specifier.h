#pragma once
// "PSSpecifier": one row of a settings page. A row has a name (its title), a cell type (its kind),
// the object that answers for it (target, weak) with the selectors that store and read its value,
// the page class it links to, and a dictionary of properties ("key", "defaults", "default", "min",
// "max", "footerText" ...). A row that offers choices carries their values and titles.
//
// Registered (exact C++ types):
//   class "preferenceSpecifierNamed:target:set:get:detail:cell:edit:"
//       Object*(std::string name, Object* target, Sel setter, Sel getter, Object* detailClass,
//               std::int32_t cellType, Object* editClass)   (autoreleased; a Sel of nothing: none)
//   "name" / "setName:" std::string   "identifier" / "setIdentifier:" std::string (the name unless set)
//   "cellType" std::int32_t()   "target" Object*()   "detailControllerClass" Object*()
//   "propertyForKey:" foundation::Value(std::string)   "setProperty:forKey:" void(Value, std::string)
//   "values" std::vector<foundation::Value>()   "titles" std::vector<std::string>()
//   "setValues:titles:" void(std::vector<foundation::Value>, std::vector<std::string>)
//
// Ownership: a row owns its properties, values and titles; its target is weak, as on the phone
// (a page owns its rows and is their target).

#include "platform/foundation/Value.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Selector.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {
class Class;
}

namespace preferences {

// The Settings application's numbered row kinds.
enum class CellType : std::int32_t {
    Group = 0,        // a group heading, with an optional footer
    Link = 1,         // a link to a page
    LinkList = 2,     // a link to the list of a setting's choices
    ListItem = 3,     // one choice on such a list
    TitleValue = 4,   // a title and a value that cannot be changed here
    Slider = 5,
    Switch = 6,
    StaticText = 7,
    EditText = 8,     // a text field
    Segment = 9,
    GiantIcon = 10,
    Giant = 11,
    SecureEditText = 12,
    Button = 13,
    EditTextView = 14,
};

// The kind's name as row lists spell it ("PSSwitchCell"), and back; nothing for an unknown name.
std::string_view cellTypeName(CellType);
std::optional<CellType> cellTypeNamed(std::string_view);

class Specifier : public runtime::Object {
public:
    static runtime::Ref<Specifier> make(const std::string& name, runtime::Object* target, runtime::Sel setter,
        runtime::Sel getter, runtime::Class* detail, CellType, runtime::Class* edit = nullptr);

    const foundation::Value* property(std::string_view key) const { return properties.find(key); }
    void setProperty(std::string key, foundation::Value value) { properties.set(std::move(key), std::move(value)); }
    // The "key" property as text; empty when the row stores nothing.
    std::string key() const;
    std::string identifier() const { return m_identifier.empty() ? name : m_identifier; }
    // The title shown for a value of a row with choices; nothing when it is not one of them.
    std::optional<std::string> titleForValue(const foundation::Value&) const;

    std::string name;
    std::string m_identifier;
    CellType cellType = CellType::Group;
    runtime::WeakRef<runtime::Object> target;
    runtime::Sel setter, getter;
    runtime::Class* detailControllerClass = nullptr;
    runtime::Class* editPaneClass = nullptr;
    foundation::Value properties = foundation::Value::dictionary();
    std::vector<foundation::Value> values;
    std::vector<std::string> titles;

protected:
    ~Specifier() override;
};

runtime::Class* specifierClass(); // "PSSpecifier"

} // namespace preferences
