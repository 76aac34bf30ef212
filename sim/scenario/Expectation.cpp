/*
 * Parses "expect" lines into Expectation records and checks them against an Observation: the event
 * trace, the device state and the JSON dump. parseExpectation validates the words for each kind,
 * and check dispatches on that kind. Event kinds scan the trace from a cursor that each match
 * moves forward, so successive event expectations must be met in trace order. Value kinds follow a
 * dotted path into the dump and compare what they find with the scenario's text, read as yes/no, a
 * coordinate relative to the screen, JSON, or plain text. They can take a tolerance or a
 * comparison sign. View kinds search the views with a tag in drawing order.
 */
#include "sim/scenario/Expectation.h"

#include "sim/scenario/Scenario.h"
#include "sim/scenario/ValueText.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include "settings/SettingsStore.h"

#include <cmath>
#include <sstream>

namespace ombrel::sim {

using Json = nlohmann::ordered_json;

namespace {

// Only the exact lowercase words count; "Yes" is neither.
std::optional<bool> yesNo(const std::string& word)
{
    if (word == "yes")
        return true;
    if (word == "no")
        return false;
    return std::nullopt;
}

// The words from `from` joined by blanks, less a trailing "~TOL" which goes into `tolerance`.
bool valueAndTolerance(const std::vector<std::string>& words, std::size_t from, Expectation& e, std::string& error)
{
    std::size_t end = words.size();
    // A tolerance is taken only when at least two words remain, so a lone "~5" stays as the value.
    // For example, with words "state", "k", "100", "~0.5" starting at 2, the value becomes "100"
    // and the tolerance 0.5.
    if (end > from + 1 && words.back().starts_with("~")) {
        auto tolerance = parseNumber(words.back().substr(1));
        if (!tolerance || *tolerance < 0) {
            error = "\"" + words.back() + "\" is not a tolerance (~ and a number, 0 or more)";
            return false;
        }
        e.tolerance = *tolerance;
        --end;
    }
    // The words are rejoined with single blanks, so "[0," "0]" becomes "[0, 0]" again.
    for (std::size_t i = from; i < end; ++i)
        e.value += (i > from ? " " : "") + words[i];
    // Two-character signs are listed first so that "<=3" is not read as "<" followed by "=3". For
    // example, ">= 20" becomes AtLeast with the value "20" once the blank is trimmed.
    static const std::pair<const char*, Comparison> comparisons[] = { { ">=", Comparison::AtLeast },
        { "<=", Comparison::AtMost }, { ">", Comparison::Above }, { "<", Comparison::Below } };
    for (const auto& [sign, comparison] : comparisons) {
        if (!e.value.starts_with(sign))
            continue;
        std::string rest = e.value.substr(std::string_view(sign).size());
        rest.erase(0, rest.find_first_not_of(' '));
        // The bound may be a plain number or a screen-relative coordinate such as "H-20".
        if (!parseNumber(rest) && !parseCoordinate(rest)) {
            error = "\"" + rest + "\" is not a number to compare with";
            return false;
        }
        e.comparison = comparison;
        e.value = rest;
        break;
    }
    return true;
}

// A list of numbers some of which are screen-relative coordinates ("[0, 0, W, H-20]"), resolved;
// nothing for anything else.
std::optional<Json> coordinateList(const std::string& text, const host::DeviceState& screen)
{
    // Items are split on commas, and the last item runs up to the closing bracket. Every item must
    // be a coordinate, or the whole list is rejected and the text is treated as something else.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return std::nullopt;
    Json list = Json::array();
    for (std::size_t at = 1; at < text.size();) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size() - 1;
        std::string item = text.substr(at, end - at);
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        auto c = parseCoordinate(item);
        if (!c)
            return std::nullopt;
        list.push_back(c->resolve(screen.screenWidth, screen.screenHeight));
        at = end + 1;
    }
    return list;
}

Json expectedJson(const std::string& text, const host::DeviceState& screen)
{
    // The readings are tried in order. yes/no comes first, so "yes" becomes true. Next comes a
    // coordinate whose base is not Zero, resolved against the screen size. Then comes JSON, so
    // plain numbers are parsed here. Then comes a coordinate list, and last the raw text as a
    // string.
    if (auto flag = yesNo(text))
        return *flag;
    if (auto c = parseCoordinate(text); c && c->base != Coordinate::Base::Zero)
        return c->resolve(screen.screenWidth, screen.screenHeight);
    Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_discarded())
        return parsed;
    return coordinateList(text, screen).value_or(Json(text));
}

bool same(const Json& found, const Json& expected, double tolerance)
{
    // Numbers match within the tolerance. For example, found 99.8 against 100 with tolerance 0.5
    // gives 0.2, which is at most 0.5, so they match. With a tolerance of 0 they must be equal.
    if (found.is_number() && expected.is_number())
        return std::fabs(found.get<double>() - expected.get<double>()) <= tolerance;
    // Arrays must have the same length and match element by element, with the same tolerance for
    // each element.
    if (found.is_array() && expected.is_array()) {
        if (found.size() != expected.size())
            return false;
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (!same(found[i], expected[i], tolerance))
                return false;
        }
        return true;
    }
    // Anything else, including objects, needs exact JSON equality.
    return found == expected;
}

// Text given in a scenario matches a found value by JSON meaning, or as the same text.
bool matches(const Json& found, const std::string& text, double tolerance, const host::DeviceState& screen)
{
    // The text fallback lets a string value "yes" still match the text "yes", even though
    // expectedJson turns that text into true.
    return same(found, expectedJson(text, screen), tolerance) || (found.is_string() && found.get<std::string>() == text);
}

bool compares(const Json& found, const Expectation& e, const host::DeviceState& screen)
{
    if (e.comparison == Comparison::Same)
        return matches(found, e.value, e.tolerance, screen);
    Json expected = expectedJson(e.value, screen);
    // Ordering comparisons need a number on both sides; a string or a missing value simply fails.
    if (!found.is_number() || !expected.is_number())
        return false;
    double f = found.get<double>(), x = expected.get<double>();
    switch (e.comparison) {
    // AtLeast and AtMost are widened by the tolerance; for example, 19.8 passes ">= 20 ~0.5"
    // because 19.8 >= 19.5. Above and Below stay strict and ignore the tolerance.
    case Comparison::AtLeast: return f >= x - e.tolerance;
    case Comparison::AtMost: return f <= x + e.tolerance;
    case Comparison::Above: return f > x;
    case Comparison::Below: return f < x;
    case Comparison::Same: break;
    }
    return false;
}

// The views with a tag in drawing order: a view before its subviews, subviews back to front.
void viewsWithTag(const Json& views, std::int32_t tag, std::vector<const Json*>& found)
{
    // Pre-order walk: because a view comes before its subviews, the last entry found is the last
    // tagged view in drawing order, which check uses by default.
    for (const Json& view : views) {
        if (view["tag"] == tag)
            found.push_back(&view);
        viewsWithTag(view["subviews"], tag, found);
    }
}

// A dump path: object keys, and for arrays an index or x, y, w, h.
const Json* atPath(const Json& view, const std::string& path)
{
    // Each '.'-separated part steps into an object by key, or into an array by index or by x, y,
    // w, h. For example, "frame.w" gives frame[2], and "rows.0.text" gives the first row's text.
    // An empty path returns the view itself.
    const Json* at = &view;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '.');) {
        if (at->is_object()) {
            auto found = at->find(part);
            if (found == at->end())
                return nullptr;
            at = &*found;
            continue;
        }
        if (!at->is_array())
            return nullptr;
        static const char* names[] = { "x", "y", "w", "h" };
        // index starts out of range, so a part that is neither a name nor a whole number in range
        // leads to nullptr.
        std::size_t index = at->size();
        for (std::size_t i = 0; i < 4; ++i) {
            if (part == names[i])
                index = i;
        }
        // Bounded before the conversion: a double past the range of size_t (frame.1e30) does not
        // convert to anything.
        if (auto number = parseNumber(part); number && *number >= 0 && *number == std::floor(*number) && *number < double(at->size()))
            index = static_cast<std::size_t>(*number);
        if (index >= at->size())
            return nullptr;
        at = &(*at)[index];
    }
    return at;
}

std::string yes(bool flag) { return flag ? "yes" : "no"; }

std::optional<std::string> checkEvent(const Expectation& e, Observation& o)
{
    // The search starts at the cursor left by earlier event expectations. Every listed field must
    // be present and must match; any other fields in the event are ignored.
    for (std::size_t i = o.eventCursor; i < o.trace.size(); ++i) {
        const host::TraceEvent& event = o.trace[i];
        if (event.name != e.name)
            continue;
        bool all = true;
        for (const auto& [field, text] : e.fields) {
            auto value = event.fields.find(field);
            if (value == event.fields.end() || !matches(Json(*value), text, e.tolerance, o.device))
                all = false;
        }
        if (!all)
            continue;
        // no-event fails on the first match and leaves the cursor where it is.
        if (e.kind == ExpectKind::NoEvent)
            return "found " + host::toJsonLine(event);
        // The cursor moves past the matched event, so the next event expectation looks only after
        // it, and one event cannot satisfy two expectations.
        o.eventCursor = i + 1;
        return std::nullopt;
    }
    if (e.kind == ExpectKind::NoEvent)
        return std::nullopt;
    // The failure message lists the events from the cursor on, which is where the search began.
    std::string seen;
    for (std::size_t i = o.eventCursor; i < o.trace.size(); ++i)
        seen += "\n    " + host::toJsonLine(o.trace[i]);
    return "no such event; the events looked at:" + (seen.empty() ? std::string(" none") : seen);
}

std::optional<std::string> checkValue(const Json* found, const std::string& what, const Expectation& e,
    const host::DeviceState& screen)
{
    // A path that leads nowhere is reported as absent, which is kept apart from a wrong value; a
    // wrong value is shown as its JSON.
    if (!found)
        return what + " is absent";
    if (compares(*found, e, screen))
        return std::nullopt;
    return what + " is " + found->dump();
}

} // namespace

std::optional<Expectation> parseExpectation(const std::vector<std::string>& words, std::string& error)
{
    Expectation e;
    const std::string kind = words.empty() ? std::string() : words[0];
    // The argument counts exclude the kind word itself.
    auto arguments = [&](std::size_t least, std::size_t most, const char* usage) {
        if (words.size() - 1 < least || words.size() - 1 > most) {
            error = std::string("expected: expect ") + usage;
            return false;
        }
        return true;
    };
    // The "#N" suffix is accepted only for "view". For "no-view" and "views" the '#' stays in the
    // word and fails as a tag. For example, "7#2" gives tag 7 and index 2. Both numbers are
    // range-checked before the casts.
    auto tag = [&](std::string word) {
        if (std::size_t hash = word.find('#'); hash != std::string::npos && kind == "view") {
            auto index = parseNumber(word.substr(hash + 1));
            if (!index || *index < 0 || *index != std::floor(*index) || *index > 1e6) {
                error = "\"" + word + "\" is not TAG#N (N a whole number from 0)";
                return false;
            }
            e.tagIndex = static_cast<std::size_t>(*index);
            word.resize(hash);
        }
        auto number = parseNumber(word);
        if (!number || *number != std::floor(*number) || std::fabs(*number) > 2147483647.0) {
            error = "\"" + word + "\" is not a view tag (a whole number)";
            return false;
        }
        e.tag = static_cast<std::int32_t>(*number);
        return true;
    };
    if (kind == "event" || kind == "no-event") {
        e.kind = kind == "event" ? ExpectKind::Event : ExpectKind::NoEvent;
        // "event" takes up to 64 more words as FIELD=VALUE filters, while "no-event" takes only
        // the name.
        if (!arguments(1, kind == "event" ? 64 : 1, kind == "event" ? "event NAME [FIELD=VALUE ...]" : "no-event NAME"))
            return std::nullopt;
        e.name = words[1];
        for (std::size_t i = 2; i < words.size(); ++i) {
            std::size_t equals = words[i].find('=');
            if (equals == 0 || equals == std::string::npos) {
                error = "\"" + words[i] + "\" is not FIELD=VALUE";
                return std::nullopt;
            }
            e.fields.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
        }
        return e;
    }
    if (kind == "locked" || kind == "keypad" || kind == "dimmed" || kind == "camera") {
        e.kind = kind == "locked" ? ExpectKind::Locked : kind == "keypad" ? ExpectKind::Keypad
            : kind == "dimmed" ? ExpectKind::Dimmed : ExpectKind::Camera;
        if (!arguments(1, 1, (kind + " yes|no").c_str()))
            return std::nullopt;
        auto flag = yesNo(words[1]);
        if (!flag) {
            error = "\"" + words[1] + "\" is not yes or no";
            return std::nullopt;
        }
        e.flag = *flag;
        return e;
    }
    if (kind == "front") {
        e.kind = ExpectKind::Front;
        if (!arguments(1, 1, "front BUNDLEID|none"))
            return std::nullopt;
        // "none" leaves bundleID empty, which matches a device with no front application.
        if (words[1] != "none")
            e.bundleID = words[1];
        return e;
    }
    if (kind == "state" || kind == "hardware" || kind == "bulletins" || kind == "lockview" || kind == "setting" || kind == "statusbar"
        || kind == "lockscreen") {
        e.kind = kind == "state" ? ExpectKind::State
            : kind == "hardware" ? ExpectKind::Hardware
            : kind == "bulletins" ? ExpectKind::Bulletins
            : kind == "lockview" ? ExpectKind::LockView
            : kind == "statusbar" ? ExpectKind::StatusBar
            : kind == "lockscreen" ? ExpectKind::LockScreen
                                 : ExpectKind::Setting;
        // These kinds need a key and at least one word of value; the value words may include a
        // tolerance.
        if (!arguments(2, 64, (kind + " KEY VALUE [~TOLERANCE]").c_str()))
            return std::nullopt;
        e.name = words[1];
        return valueAndTolerance(words, 2, e, error) ? std::optional(e) : std::nullopt;
    }
    if (kind == "view") {
        e.kind = ExpectKind::View;
        if (!arguments(3, 64, "view TAG PATH VALUE [~TOLERANCE]") || !tag(words[1]))
            return std::nullopt;
        e.name = words[2];
        return valueAndTolerance(words, 3, e, error) ? std::optional(e) : std::nullopt;
    }
    if (kind == "no-view") {
        e.kind = ExpectKind::NoView;
        if (!arguments(1, 1, "no-view TAG") || !tag(words[1]))
            return std::nullopt;
        return e;
    }
    if (kind == "views") {
        e.kind = ExpectKind::ViewCount;
        if (!arguments(2, 2, "views TAG COUNT") || !tag(words[1]))
            return std::nullopt;
        auto count = parseNumber(words[2]);
        // The count is bounded before the cast to size_t.
        if (!count || *count < 0 || *count != std::floor(*count) || *count > 1e6) {
            error = "\"" + words[2] + "\" is not a count (a whole number from 0)";
            return std::nullopt;
        }
        e.count = static_cast<std::size_t>(*count);
        return e;
    }
    error = kind.empty() ? "expect what? (event, no-event, locked, keypad, dimmed, camera, front, state, hardware, bulletins, lockview, statusbar, lockscreen, view, no-view, views)"
                         : "unknown expectation \"" + kind + "\"";
    return std::nullopt;
}

std::optional<std::string> check(const Expectation& e, Observation& o)
{
    // Each yes/no kind passes when the device flag equals the expected one, and otherwise reports
    // what was found.
    auto flag = [&](bool found, const char* what) -> std::optional<std::string> {
        if (found == e.flag)
            return std::nullopt;
        return std::string("found ") + what + " " + yes(found);
    };
    switch (e.kind) {
    case ExpectKind::Event:
    case ExpectKind::NoEvent:
        return checkEvent(e, o);
    case ExpectKind::Locked:
        return flag(o.device.locked, "locked");
    case ExpectKind::Keypad:
        return flag(o.device.passcodeKeypadShown, "keypad");
    case ExpectKind::Dimmed:
        return flag(o.device.screenDimmed, "dimmed");
    case ExpectKind::Camera:
        return flag(o.device.cameraShowing, "camera");
    case ExpectKind::Front:
        if (o.device.frontApplication == e.bundleID)
            return std::nullopt;
        return "found front " + o.device.frontApplication.value_or("none");
    case ExpectKind::State:
        return checkValue(atPath(o.dump["state"], e.name), "state " + e.name, e, o.device);
    case ExpectKind::Hardware:
        return checkValue(atPath(o.dump["hardware"], e.name), "hardware " + e.name, e, o.device);
    case ExpectKind::Bulletins:
        return checkValue(atPath(o.dump["bulletins"], e.name), "bulletins " + e.name, e, o.device);
    case ExpectKind::StatusBar:
        // A missing status bar, stock lock view or lock view is reported plainly rather than as an
        // absent path.
        if (!o.dump["statusBar"].is_object())
            return std::string("there is no status bar");
        return checkValue(atPath(o.dump["statusBar"], e.name), "statusBar " + e.name, e, o.device);
    case ExpectKind::LockScreen:
        if (!o.dump["lockScreen"].is_object())
            return std::string("there is no stock lock view");
        return checkValue(atPath(o.dump["lockScreen"], e.name), "lockScreen " + e.name, e, o.device);
    case ExpectKind::LockView:
        if (!o.dump["lockView"].is_object())
            return std::string("there is no lock view");
        return checkValue(atPath(o.dump["lockView"], e.name), "lockView " + e.name, e, o.device);
    case ExpectKind::Setting: {
        // Settings are read from the stored property list on disk when the check runs, not from
        // the dump. A missing file or key yields JSON null rather than an absent value, so the
        // failure reads "is null".
        std::optional<std::string> path = foundation::hostPath(kSettingsFilePath);
        std::optional<foundation::Value> stored = path ? foundation::readPropertyList(*path) : std::nullopt;
        const foundation::Value* value = stored ? stored->find(e.name) : nullptr;
        Json found = value ? Json(valueJson(*value)) : Json();
        return checkValue(&found, "setting " + e.name, e, o.device);
    }
    case ExpectKind::View:
    case ExpectKind::NoView:
    case ExpectKind::ViewCount: {
        std::vector<const Json*> views;
        // Tagged views are gathered across all windows. A count check compares the total, and the
        // other kinds use the last match, or the match at the "#N" index when one is given.
        viewsWithTag(o.dump["windows"], e.tag, views);
        if (e.kind == ExpectKind::ViewCount)
            return views.size() == e.count ? std::nullopt : std::optional<std::string>("found " + std::to_string(views.size()));
        const Json* view = views.empty() ? nullptr : views.back();
        if (e.tagIndex)
            view = *e.tagIndex < views.size() ? views[*e.tagIndex] : nullptr;
        if (e.kind == ExpectKind::NoView)
            return view ? std::optional<std::string>("found a " + (*view)["class"].get<std::string>() + " with that tag")
                        : std::nullopt;
        if (!view)
            return "no view with tag " + std::to_string(e.tag) + (e.tagIndex ? " at index " + std::to_string(*e.tagIndex) : "");
        return checkValue(atPath(*view, e.name), "view " + std::to_string(e.tag) + " " + e.name, e, o.device);
    }
    }
    // Reached only for a kind value outside the cases handled above.
    return std::string("unknown expectation");
}

} // namespace ombrel::sim
