#pragma once
// "NSIndexPath": a section and a row, the address of one row of a list. Immutable.
// Registered: class method "indexPathForRow:inSection:" Object*(std::int32_t, std::int32_t);
// "section", "row" std::int32_t; "isEqual:" bool(Object*).

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include <cstdint>

namespace uikit {

class IndexPath : public runtime::Object {
public:
    static runtime::Ref<IndexPath> make(std::int32_t row, std::int32_t section);

    std::int32_t section = 0;
    std::int32_t row = 0;

    bool operator==(const IndexPath& o) const { return section == o.section && row == o.row; }
};

} // namespace uikit
