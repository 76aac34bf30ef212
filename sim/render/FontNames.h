#pragma once
// What a font's PostScript name asks of the installed fonts. A name is a family and, after a dash,
// its style: "AmericanTypewriter-Bold", "HelveticaNeue-LightItalic", "CourierNewPS-BoldMT". The
// family picks the installed families to try, in order (the phone's faces are not installed here,
// so each has a stand-in of the same kind: a serif, a monospace, a handwriting face, a sans); the
// style words give the weight and the slant. A family we do not know is drawn in the system font's
// stand-ins, in the style its name asks for, as the phone falls back to its system font.

#include <string_view>
#include <vector>

namespace ombrel::sim {

struct FaceRequest {
    std::vector<std::string_view> families; // fontconfig family names, the first installed wins
    int weight = 0;                         // fontconfig's scale (FC_WEIGHT_REGULAR is 80)
    int slant = 0;                          // FC_SLANT_ROMAN, _ITALIC or _OBLIQUE
};

FaceRequest faceRequest(std::string_view postScriptName);

} // namespace ombrel::sim
