#include "platform/uikit/TextLayout.h"
#include "platform/uikit/Font.h"

namespace uikit {

namespace {

TextMeasure& installed()
{
    static TextMeasure* measure = new TextMeasure; // lives as long as the process
    return *measure;
}

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

Float estimate(std::string_view text, const Font& font)
{
    std::size_t characters = 0;
    for (char c : text)
        characters += !continuation(c);
    return Float(characters) * font.pointSize * kEstimatedAdvance;
}

// Where the line ends: the whole run when it fits, else after the last space that fits, else after
// the last whole character that fits (at least one, so every line makes progress). Characters are
// measured one by one and summed, so a line costs its own length, however long the paragraph.
std::size_t cut(std::string_view line, const Font& font, Float width)
{
    std::size_t lastSpace = 0, at = 0;
    Float used = 0;
    while (at < line.size()) {
        std::size_t next = at + 1;
        while (next < line.size() && continuation(line[next]))
            ++next;
        used += textWidth(line.substr(at, next - at), font);
        if (used > width)
            return lastSpace > 0 ? lastSpace : at > 0 ? at : next;
        if (line[at] == ' ')
            lastSpace = next;
        at = next;
    }
    return line.size();
}

} // namespace

void setTextMeasure(TextMeasure measure) { installed() = std::move(measure); }

Float textWidth(std::string_view text, const Font& font)
{
    const TextMeasure& measure = installed();
    return measure ? measure(text, font) : estimate(text, font);
}

std::vector<std::string> wrapText(std::string_view text, const Font& font, Float width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (paragraph.empty())
            lines.emplace_back();
        while (!paragraph.empty()) {
            std::size_t at = cut(paragraph, font, width);
            lines.emplace_back(paragraph.substr(0, at));
            paragraph.remove_prefix(at);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool eraseLastCharacter(std::string& text)
{
    if (text.empty())
        return false;
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    text.erase(at);
    return true;
}

} // namespace uikit
