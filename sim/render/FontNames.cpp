#include "sim/render/FontNames.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <string>

namespace ombrel::sim {

namespace {

// PostScript family -> the installed families drawn for it, the first installed one that has the
// asked weight winning (see TextFaces.cpp). The system font's row comes first: every family not
// listed here falls back to it.
struct Family {
    std::string_view postScript;
    std::string_view families; // comma-separated fontconfig families
};

constexpr std::string_view kSans = "Liberation Sans,DejaVu Sans";
constexpr std::string_view kHumanistSans = "DejaVu Sans,Liberation Sans";
constexpr std::string_view kHandwriting = "Comic Neue,Humor Sans";

constexpr Family kFamilies[] = {
    { "Helvetica", kSans }, // kSystemFontName, kBoldSystemFontName
    { "LockClock", kSans }, // the clock's thin digits: no light Liberation Sans, so DejaVu's
    { "HelveticaNeue", kSans },
    { "AvenirNext", kHumanistSans },
    { "TrebuchetMS", kHumanistSans },
    { "EuphemiaUCAS", kHumanistSans }, // DejaVu Sans also has the syllabics this face is for
    { "DevanagariSangamMN", kSans },
    { "STHeitiTC", kSans },
    { "CourierNew", "Liberation Mono,DejaVu Sans Mono" }, // same advances as the face it stands for
    { "AmericanTypewriter", "DejaVu Serif,Liberation Serif" }, // slab serifs, as a typewriter's
    { "MarkerFelt", kHandwriting },
    { "Chalkduster", "Humor Sans,Comic Neue" }, // the rougher hand, as chalk
    { "Noteworthy", kHandwriting },
};

constexpr int kKeep = -1;

// Style words, read in any case wherever they stand after the dash ("BoldItalic", "LightOblique",
// "BoldMT"); other letters ("MT", "Condensed") change nothing.
struct StyleWord {
    std::string_view word;
    int weight;
    int slant;
};

constexpr StyleWord kStyleWords[] = {
    { "ultralight", FC_WEIGHT_ULTRALIGHT, kKeep },
    { "extralight", FC_WEIGHT_EXTRALIGHT, kKeep },
    { "thin", FC_WEIGHT_THIN, kKeep },
    { "light", FC_WEIGHT_LIGHT, kKeep },
    { "book", FC_WEIGHT_BOOK, kKeep },
    { "regular", FC_WEIGHT_REGULAR, kKeep },
    { "roman", FC_WEIGHT_REGULAR, kKeep },
    { "medium", FC_WEIGHT_MEDIUM, kKeep },
    { "semibold", FC_WEIGHT_SEMIBOLD, kKeep },
    { "demibold", FC_WEIGHT_DEMIBOLD, kKeep },
    { "extrabold", FC_WEIGHT_EXTRABOLD, kKeep },
    { "ultrabold", FC_WEIGHT_ULTRABOLD, kKeep },
    { "bold", FC_WEIGHT_BOLD, kKeep },
    { "heavy", FC_WEIGHT_HEAVY, kKeep },
    { "black", FC_WEIGHT_BLACK, kKeep },
    { "italic", kKeep, FC_SLANT_ITALIC },
    { "oblique", kKeep, FC_SLANT_OBLIQUE },
};

bool endsWith(std::string_view s, std::string_view end)
{
    return s.size() > end.size() && s.substr(s.size() - end.size()) == end;
}

// "CourierNewPSMT" and "CourierNewPS-BoldMT" name the family "CourierNew".
std::string_view familyPart(std::string_view name)
{
    std::string_view family = name.substr(0, name.find('-'));
    if (endsWith(family, "MT"))
        family.remove_suffix(2);
    if (endsWith(family, "PS"))
        family.remove_suffix(2);
    return family;
}

void readStyle(std::string_view name, FaceRequest& request)
{
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos)
        return;
    std::string style(name.substr(dash + 1));
    for (char& c : style)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = style;
    while (!rest.empty()) {
        std::size_t used = 1;
        for (const StyleWord& word : kStyleWords)
            if (rest.starts_with(word.word)) {
                request.weight = word.weight == kKeep ? request.weight : word.weight;
                request.slant = word.slant == kKeep ? request.slant : word.slant;
                used = word.word.size();
                break;
            }
        rest.remove_prefix(used);
    }
}

void addFamilies(std::string_view list, std::vector<std::string_view>& into)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        into.push_back(list.substr(0, comma));
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
}

} // namespace

FaceRequest faceRequest(std::string_view postScriptName)
{
    FaceRequest request;
    request.weight = FC_WEIGHT_REGULAR;
    request.slant = FC_SLANT_ROMAN;
    readStyle(postScriptName, request);
    const std::string_view family = familyPart(postScriptName);
    for (const Family& row : kFamilies)
        if (row.postScript == family) {
            addFamilies(row.families, request.families);
            break;
        }
    // The system font's stand-ins, last for every name: a family of this table that is not
    // installed falls back as an unknown one does.
    addFamilies(kFamilies[0].families, request.families);
    return request;
}

} // namespace ombrel::sim
