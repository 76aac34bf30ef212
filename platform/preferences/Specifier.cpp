/*
 * Backs the "PSSpecifier" class. Rows are Specifier objects allocated on the registered class, and
 * the selector functions here read and write their fields for callers that go through messages.
 * The class method checks the numeric cell kind and turns the detail and edit objects into classes
 * before delegating to Specifier::make; it returns an autoreleased row. kCellNames gives each
 * CellType its row-list spelling by index, and both cellTypeName and cellTypeNamed use it. key()
 * and titleForValue read the row's property dictionary and its parallel values and titles.
 */
#include "platform/preferences/Specifier.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Class.h"
#include "platform/runtime/Runtime.h"

#include <array>

namespace preferences {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Indexed by the CellType number, so the order must match the enum, from Group at 0 to
// EditTextView at 14. Its size also bounds the cell numbers the class method accepts.
constexpr std::array<std::string_view, 15> kCellNames = {
    "PSGroupCell", "PSLinkCell", "PSLinkListCell", "PSListItemCell", "PSTitleValueCell",
    "PSSliderCell", "PSSwitchCell", "PSStaticTextCell", "PSEditTextCell", "PSSegmentCell",
    "PSGiantIconCell", "PSGiantCell", "PSSecureEditTextCell", "PSButtonCell", "PSEditTextViewCell",
};

Specifier* me(Object* self) { return static_cast<Specifier*>(self); }
runtime::Class* asClass(Object* o)
{
    // Only a class object is a detail or edit class; anything else is treated as none.
    if (!o || !o->isa() || !o->isa()->isMetaclass())
        return nullptr;
    return static_cast<runtime::Class*>(o);
}

// The leading Object* is the class receiver and is unused. A cell number outside 0..14 returns
// nullptr and makes no row; e.g. 15 or -1 is refused.
Object* preferenceSpecifier(Object*, Sel, std::string name, Object* target, Sel setter, Sel getter, Object* detail,
    std::int32_t cell, Object* edit)
{
    if (cell < 0 || cell >= std::int32_t(kCellNames.size()))
        return nullptr;
    Ref<Specifier> made = Specifier::make(name, target, setter, getter, asClass(detail), CellType(cell), asClass(edit));
    // The reference made holds is passed to autorelease through leak, so the returned row is owned
    // by the current autorelease pool rather than by the caller.
    return runtime::autorelease(made.leak());
}

std::string name(Object* self, Sel) { return me(self)->name; }
void setName(Object* self, Sel, std::string name) { me(self)->name = std::move(name); }
// identifier answers the name when no identifier is set, and setIdentifier: with an empty string
// goes back to that.
std::string identifier(Object* self, Sel) { return me(self)->identifier(); }
void setIdentifier(Object* self, Sel, std::string id) { me(self)->m_identifier = std::move(id); }
std::int32_t cellType(Object* self, Sel) { return std::int32_t(me(self)->cellType); }
Object* target(Object* self, Sel) { return me(self)->target.get(); }
Object* detailClass(Object* self, Sel) { return me(self)->detailControllerClass; }
// A key that is not stored answers a default Value() rather than failing.
Value propertyForKey(Object* self, Sel, std::string key)
{
    const Value* v = me(self)->property(key);
    return v ? *v : Value();
}
void setPropertyForKey(Object* self, Sel, Value value, std::string key) { me(self)->setProperty(std::move(key), std::move(value)); }
// values and titles answer copies. setValues:titles: replaces both together and does not compare
// their lengths; titleForValue copes with a mismatch.
std::vector<Value> values(Object* self, Sel) { return me(self)->values; }
std::vector<std::string> titles(Object* self, Sel) { return me(self)->titles; }
void setValuesTitles(Object* self, Sel, std::vector<Value> values, std::vector<std::string> titles)
{
    me(self)->values = std::move(values);
    me(self)->titles = std::move(titles);
}

} // namespace

// Any number outside the table gives an empty view. A negative CellType becomes a huge size_t and
// fails the same check.
std::string_view cellTypeName(CellType type)
{
    auto i = std::size_t(type);
    return i < kCellNames.size() ? kCellNames[i] : std::string_view();
}

// Linear, exact and case-sensitive search; e.g. "PSSwitchCell" gives CellType 6, while
// "psswitchcell" gives nothing.
std::optional<CellType> cellTypeNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kCellNames.size(); ++i)
        if (kCellNames[i] == name)
            return CellType(i);
    return std::nullopt;
}

// The row is filled straight on the allocated object, with no init message. target goes into a
// WeakRef, so the row does not keep its target alive.
Ref<Specifier> Specifier::make(const std::string& name, Object* target, Sel setter, Sel getter, runtime::Class* detail,
    CellType type, runtime::Class* edit)
{
    Ref<Object> made = runtime::alloc(specifierClass());
    Ref<Specifier> s(static_cast<Specifier*>(made.get()));
    s->name = name;
    s->target = target;
    s->setter = setter;
    s->getter = getter;
    s->detailControllerClass = detail;
    s->cellType = type;
    s->editPaneClass = edit;
    return s;
}

// A "key" that is missing and one that is not a string both give an empty string, so a numeric key
// reads as no key.
std::string Specifier::key() const
{
    const Value* v = property("key");
    const std::string* s = v ? v->asString() : nullptr;
    return s ? *s : std::string();
}

// Walks only as far as the shorter of values and titles and answers the first title whose value
// compares equal. E.g. values (0, 1, 2) with titles ("Off", "On") give "On" for 1 and nothing for
// 2.
std::optional<std::string> Specifier::titleForValue(const Value& value) const
{
    for (std::size_t i = 0; i < values.size() && i < titles.size(); ++i)
        if (values[i] == value)
            return titles[i];
    return std::nullopt;
}

Specifier::~Specifier() = default;

// Built and registered once on first call. It carries the class method and the instance methods
// the header lists.
runtime::Class* specifierClass()
{
    static runtime::Class* cls = runtime::ClassBuilder("PSSpecifier", "NSObject")
                                     .instancesOf<Specifier>()
                                     .classMethod("preferenceSpecifierNamed:target:set:get:detail:cell:edit:", &preferenceSpecifier)
                                     .method("name", &name)
                                     .method("setName:", &setName)
                                     .method("identifier", &identifier)
                                     .method("setIdentifier:", &setIdentifier)
                                     .method("cellType", &cellType)
                                     .method("target", &target)
                                     .method("detailControllerClass", &detailClass)
                                     .method("propertyForKey:", &propertyForKey)
                                     .method("setProperty:forKey:", &setPropertyForKey)
                                     .method("values", &values)
                                     .method("titles", &titles)
                                     .method("setValues:titles:", &setValuesTitles)
                                     .registerClass();
    return cls;
}

namespace {
// Registers the class when this file's statics are initialised, without waiting for a first call.
[[maybe_unused]] const bool g_registered = specifierClass() != nullptr;
}

} // namespace preferences
