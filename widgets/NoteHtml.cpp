#include "widgets/NoteHtml.h"
#include "platform/foundation/Utf8.h"

namespace ombrel::widgets {

namespace {

void appendLine(std::string& out, std::string_view line)
{
    // Escaped character by character: the ampersands of the entities made here are never escaped
    // again, which is what escaping "&" first and then "<" and ">" gives.
    const std::size_t before = out.size();
    bool nbsp = false; // the next space of a run is a non-breaking one
    for (char c : line) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case ' ': out += nbsp ? "&nbsp;" : " "; break;
        default: out += c; break;
        }
        nbsp = c == ' ' ? !nbsp : false;
    }
    if (out.size() == before)
        out += "<br>";
}

} // namespace

NoteContent noteContent(std::string_view typed)
{
    const std::string text = foundation::repairedUTF8(typed);
    NoteContent content;
    std::string_view rest = text;
    std::size_t end = rest.find('\n');
    content.title = std::string(rest.substr(0, end));
    content.html.reserve(text.size() + text.size() / 8 + 16);
    appendLine(content.html, rest.substr(0, end));
    while (end != std::string_view::npos) {
        rest.remove_prefix(end + 1);
        end = rest.find('\n');
        content.html += "<div>";
        appendLine(content.html, rest.substr(0, end));
        content.html += "</div>";
    }
    return content;
}

} // namespace ombrel::widgets
