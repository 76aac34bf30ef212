#pragma once
// A MIME message file as Python's email package reads it (its modern policy, which decodes encoded
// words), the way a mail program would: {from, to, subject, date, headers, bodyType, body,
// attachments: [{name, type, hex}], defects}. Discarded JSON when Python could not read it.

#include <nlohmann/json.hpp>
#include <string>

namespace ombrel::testing {

nlohmann::json mailReadByPython(const std::string& path);

} // namespace ombrel::testing
