// The fuzzer's visits to the Settings application: now and then a sequence has the person leave
// the lock screen's phone to change one to three settings in the pane, as the pane offers them
// (a switch flipped, a choice made, a slider moved anywhere along its range, a number or junk
// typed into a field), then lock again so the next lock screen is set up from what they chose.
// The rows come from the pane's own row lists as installed on the fuzzed phone.
#include "sim/fuzz/families/FuzzFamily.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"

#include <cstdio>

namespace ombrel::sim {

namespace {

constexpr const char* kPaneFolder = "/Library/PreferenceBundles/OmbrelPrefs.bundle/";
constexpr std::string_view kPageSuffix = "ListController";

// A word as a scenario line takes it: in quotes, with \" and \\.
std::string quoted(const std::string& word)
{
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string text(const foundation::Value& row, const char* key)
{
    const foundation::Value* v = row.find(key);
    return v && v->asString() ? *v->asString() : std::string();
}

// A change a person can make on one of the pane's row-list pages.
struct PaneChange {
    std::vector<std::string> path; // the page's titles from the Settings application's first page
    std::string verb;              // tap, slide or type
    std::vector<std::string> words; // the row (a slider's: the label above it)
    std::vector<std::string> choices; // a choice row's titles, one to tap
    double minimum = 0, maximum = 1;  // a slider's range
};

std::optional<foundation::Value> rowList(const std::string& name)
{
    std::optional<std::string> path = foundation::hostPath(kPaneFolder + name + ".plist");
    std::optional<foundation::Value> list = path ? foundation::readPropertyList(*path) : std::nullopt;
    const foundation::Value* items = list ? list->find("items") : nullptr;
    return items && items->asArray() ? std::optional(*items) : std::nullopt;
}

// Every change a person can make on the pane's row-list pages: "VERB WORDS..." after "prefs ".
std::vector<PaneChange> paneChanges()
{
    std::vector<PaneChange> changes;
    std::optional<foundation::Value> root = rowList("Ombrel");
    if (!root)
        return changes;
    std::vector<std::pair<std::vector<std::string>, foundation::Value>> pages { { { "Ombrel" }, *root } };
    for (const foundation::Value& row : *root->asArray()) {
        const std::string detail = text(row, "detail");
        if (text(row, "cell") != "PSLinkCell" || !detail.ends_with(kPageSuffix))
            continue;
        if (auto list = rowList(detail.substr(0, detail.size() - kPageSuffix.size())))
            pages.push_back({ { "Ombrel", text(row, "label") }, *list });
    }
    for (const auto& [path, items] : pages) {
        std::string label; // the row above: a slider's name
        for (const foundation::Value& row : *items.asArray()) {
            const std::string cell = text(row, "cell"), title = text(row, "label");
            PaneChange change;
            change.path = path;
            if (cell == "PSSwitchCell") {
                change.verb = "tap";
                change.words.push_back(title);
            } else if (cell == "PSLinkListCell" && row.find("validTitles") && row.find("validTitles")->asArray()) {
                change.verb = "tap";
                change.words.push_back(title);
                for (const foundation::Value& t : *row.find("validTitles")->asArray())
                    change.choices.push_back(t.asString() ? *t.asString() : std::string());
            } else if (cell == "PSSliderCell" && !label.empty()) {
                change.verb = "slide";
                change.words.push_back(label);
                change.minimum = row.find("min") ? row.find("min")->doubleValue() : 0;
                change.maximum = row.find("max") ? row.find("max")->doubleValue() : 1;
            } else if (cell == "PSEditTextCell") {
                change.verb = "type";
                change.words.push_back(title);
            }
            label = cell == "PSStaticTextCell" ? title : std::string();
            if (!change.verb.empty())
                changes.push_back(std::move(change));
        }
    }
    return changes;
}

void queueSettingsVisit(FuzzContext& c)
{
    std::vector<PaneChange> changes = paneChanges();
    if (changes.empty())
        return;
    static const char* const kTyped[] = { "0", "12.5", "-40", "1e9", "abc", "", "  7 " };
    for (std::size_t n = 1 + c.pick(3); n > 0; --n) {
        const PaneChange& change = changes[c.pick(changes.size())];
        std::string line = "prefs " + change.verb;
        for (const std::string& word : change.path)
            line += ' ' + quoted(word);
        for (const std::string& word : change.words)
            line += ' ' + quoted(word);
        if (!change.choices.empty())
            line += ' ' + quoted(change.choices[c.pick(change.choices.size())]);
        if (change.verb == "slide") {
            char value[32];
            std::snprintf(value, sizeof value, "%.3f", c.uniform(change.minimum, change.maximum));
            line += ' ' + std::string(value);
        }
        if (change.verb == "type")
            line += ' ' + quoted(kTyped[c.pick(std::size(kTyped))]);
        c.queue(line);
    }
    for (const char* line : { "lock", "wait 1" })
        c.queue(line);
}

} // namespace

FuzzFamily settingsAppFamily()
{
    return {
        .name = "settingsApp",
        .lines = "one visit in a sequence: one to three prefs lines from the pane's rows, then lock and wait",
        // A process of its own each time: rare, so sequences stay quick. Drawn apart from the main
        // stream, so the sequences that visit no Settings application play as they did before.
        .open = [](FuzzContext& c) { c.settingsVisit = std::mt19937_64(c.seed ^ 0x5e771e65ull)() % 100 < 8; },
        .odds = [](FuzzContext& c, const host::Device&) { return c.settingsVisit && !c.down ? std::optional(0.02) : std::nullopt; },
        .answer = [](FuzzContext& c, const host::Device&) {
            c.settingsVisit = false;
            queueSettingsVisit(c);
            return c.takeQueued();
        },
    };
}

} // namespace ombrel::sim
