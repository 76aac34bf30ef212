#pragma once
// The page's input, checked before the phone sees any of it: a message is taken only when it is
// small, a JSON object of a known type whose fields are exactly those of its form, each of the
// right kind and within bounds. Anything else is refused with a reason for that client alone.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace ombrel::sim::page {

inline constexpr std::size_t kMaxInputBytes = 4096;

struct Input {
    std::string type;          // "touch", "button", "pane", "drive", "keyframe" or "drawn"
    nlohmann::json message;    // as the backend gets it: the client's "id" taken out
    nlohmann::json id;         // echoed in the reply; null when the client gave none
};

struct InputRefusal {
    std::string error;
    nlohmann::json request;    // the message's type when it named one, else null
    nlohmann::json id;         // the client's id when it was a good one, else null
};

using CheckedInput = std::variant<Input, InputRefusal>;

CheckedInput checkInput(std::string_view text);

} // namespace ombrel::sim::page
