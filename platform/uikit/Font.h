#pragma once
// "UIFont": a font name ("fontName" std::string()) and a point size ("pointSize" Float()). The
// renderer maps names to installed faces.
// "leading" (Float()): the distance from one line's baseline to the next, the same for every face
// here: the point size times kLeadingFactor, rounded to whole points (22 for 17 points).

#include "platform/quartz/Geometry.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include <string>

namespace uikit {

using quartz::Float;

inline constexpr const char* kSystemFontName = "Helvetica";
inline constexpr const char* kBoldSystemFontName = "Helvetica-Bold";
inline constexpr Float kLeadingFactor = 1.3f;

class Font : public runtime::Object {
public:
    // "fontWithName:size:" (class method, Object*(std::string, Float)).
    static runtime::Ref<Font> make(std::string name, Float pointSize);
    static runtime::Ref<Font> systemFont(Float pointSize);     // "systemFontOfSize:"
    static runtime::Ref<Font> boldSystemFont(Float pointSize); // "boldSystemFontOfSize:"

    Float leading() const; // "leading"

    std::string name;
    Float pointSize = 0;
};

} // namespace uikit
