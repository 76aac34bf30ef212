#include "sim/fuzz/FuzzEvents.h"

#include "platform/uikit/Window.h"
#include "plugins/PluginIdentifiers.h"
#include "settings/DefaultSettings.h"
#include "settings/SettingRanges.h"
#include "sim/scenario/Invariants.h"
#include "sim/scenario/OnScreen.h"
#include "sim/scenario/RawSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace ombrel::sim {

namespace {

constexpr std::int32_t kCam = 1, kUnlock = 2, kFolder = 4, kThumb = 400, kRowApp = 500, kFolderApp = 600;
constexpr double kFrame = 1.0 / 60;

const char* const kBundleIDs[] = { "com.apple.AppStore", "com.apple.MobileSMS", "com.apple.mobilemail",
    "com.apple.Preferences", "com.apple.mobileipod", "com.apple.calculator", "com.apple.mobilesafari",
    "com.example.not-installed", "", "__NONE__" };
const char* const kWords[] = { "_default", "_zoom", "_fade", "__NONE__", "0", "1", "red", "#ff0000", "x", "Helvetica" };
// The header's looks: the fonts the settings pane offers, the theme names, and values the tables
// do not hold (a colour string, a name beyond ASCII, an unknown face).
const char* const kFonts[] = { "AvenirNext-Medium", "CourierNewPSMT", "AmericanTypewriter-Bold", "MarkerFelt-Thin", "Chalkduster",
    "HelveticaNeue", "Noteworthy-Light", "_default", "NoSuchFont-Bold", "Ch\xc3\xa4lk" };
const char* const kThemes[] = { "_default", "_white", "_black", "_purple", "_red", "_green", "_pink", "0.5|0.5|0.5", "_mauve", "1|0" };
const char* const kSlots[] = { "kApp0", "kApp1", "kApp2", "kApp3", "kApp4", "kPopupApp0", "kPopupApp1", "kPopupApp2",
    "kPopupApp3" };
const char* const kRawValues[][2] = { { "real", "nan" }, { "real", "inf" }, { "real", "-inf" }, { "real", "-1e300" },
    { "real", "1e300" }, { "real", "3.4028234663852886e+38" }, { "real", "-3.4028234663852886e+38" }, { "real", "0" },
    { "real", "-75" }, { "int", "0" }, { "int", "-1" }, { "int", "9223372036854775807" },
    { "int", "75" }, { "bool", "true" }, { "bool", "false" }, { "string", "75" }, { "string", "yes" },
    { "string", "com.apple.MobileSMS" }, { "data", "00ff" }, { "date", "0" }, { "array", "empty" }, { "dict", "empty" } };

} // namespace

std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

EventGenerator::EventGenerator(std::uint64_t seed, std::optional<std::string> passcode, bool fixedSettings)
    : m_random(seed)
    , m_passcode(std::move(passcode))
    , m_fixedSettings(fixedSettings)
{
    if (fixedSettings) {
        m_gesturesBound = true; // whatever the settings bind, the header's gestures come often
        return;
    }
    chooseQuickNote();
    choosePanels();
    chooseSocialGesture();
    chooseQuickActions();
    // A process of its own each time: rare, so sequences stay quick. Drawn apart from the main
    // stream, so the sequences that visit no Settings application play as they did before.
    m_settingsVisit = std::mt19937_64(seed ^ 0x5e771e65ull)() % 100 < 8;
    choosePolicy(seed);
    chooseLockBadges(seed);
}

void EventGenerator::chooseQuickNote()
{
    // A tap on the date header opens the quick note: the gestures are read when the lock screen is
    // set up, so a person relocks.
    if (!chance(0.3))
        return;
    for (const char* line : { "set kActivatorTap 2", "set kActivatorDoubleTap no", "set kWidgets {\"enabled\": [\"torch\", \"note\"]}",
             "check unlockable", "lock", "wait 1" })
        m_queued.push_back(line);
}

std::string EventGenerator::panelChoice()
{
    double r = uniform(0, 1);
    return r < 0.45 ? plugins::kContactsIdentifier : r < 0.75 ? plugins::kPlaylistsIdentifier : r < 0.9 ? "__NONE__"
                                                                                                  : "com.example.not-installed";
}

void EventGenerator::choosePanels()
{
    // The lock view reads the choice when it is made: a person unlocks and locks again.
    if (!chance(0.8))
        return;
    m_queued.push_back("set kRightView " + panelChoice());
    m_queued.push_back("set kLeftView " + panelChoice());
    for (const char* line : { "check unlockable", "lock", "wait 1" })
        m_queued.push_back(line);
}

void EventGenerator::chooseSocialGesture()
{
    // A single tap on the date header bound to a Facebook or Twitter widget; the lock view reads
    // the widget list when it is made, and the recognisers are made with the stock lock view, so
    // a person unlocks and locks again.
    if (!chance(0.3))
        return;
    const char* const social[] = { "\"fb\"", "\"tweet\"" };
    m_queued.push_back(std::string("set kWidgets {\"enabled\": [\"wifi\", ") + social[pick(2)] + ", " + social[pick(2)] + "]}");
    m_queued.push_back(std::string("set kActivatorTap ") + (chance(0.5) ? "2" : "3"));
    m_queued.push_back("set kActivatorDoubleTap no");
    for (const char* line : { "check unlockable", "lock", "wait 1" })
        m_queued.push_back(line);
    m_socialGesture = true;
}

void EventGenerator::planPull(const host::Device& device)
{
    std::vector<SidePanel> panels = sidePanels(device);
    const SidePanel& p = panels[pick(panels.size())];
    const double W = p.lockViewWidth, w = p.frame.size.width, H = device.state().screenHeight;
    // Down in the edge strip, then moves toward a stop at, just around or past the threshold where
    // a release closes instead of opening (a quarter of the panel in), or at the open position.
    Point at { p.left ? (chance(0.2) ? 0 : uniform(0, 10)) : (chance(0.2) ? W : uniform(W - 10, W)), uniform(H * 0.15, H * 0.85) };
    const double threshold = p.left ? w * 0.25 : W - w * 0.25, open = p.left ? w : W - w;
    const double stops[] = { threshold, threshold - 0.5, threshold + 0.5, open, p.left ? open + 30 : open - 30,
        p.left ? uniform(0, w) : uniform(W - w, W), uniform(0, W) };
    const double stop = stops[pick(std::size(stops))];
    m_queued.push_back(touch("down", at));
    const Point from = at;
    for (int i = 1, moves = 1 + int(pick(6)); i <= moves; ++i) {
        m_queued.push_back("wait " + numberText(kFrame));
        m_queued.push_back(touch("move", { from.x + (stop - from.x) * i / moves, from.y + uniform(-4, 4) }));
    }
    double end = uniform(0, 1);
    if (end < 0.75) {
        m_queued.push_back(touch("up", m_finger));
    } else if (end < 0.88) {
        m_queued.push_back("cancel");
        m_down = false;
    } // else the finger stays down
}

std::optional<std::string> EventGenerator::panelLine(const host::Device& device)
{
    if (m_down)
        return std::nullopt;
    if (composeSheetShown(device))
        return std::string(chance(0.6) ? "compose send" : "compose cancel");
    std::vector<std::string> titles = sheetButtonTitles(device);
    std::erase_if(titles, [](const std::string& t) { return t.empty() || t.front() == ' ' || t.back() == ' '; });
    if (!titles.empty())
        return "sheet " + titles[pick(titles.size())];
    std::vector<SidePanel> panels = sidePanels(device);
    if (panels.empty())
        return std::nullopt;
    auto showing = std::find_if(panels.begin(), panels.end(), [](const SidePanel& p) { return p.showing(); });
    if (showing == panels.end()) {
        planPull(device);
        std::string line = m_queued.front();
        m_queued.pop_front();
        return line;
    }
    const quartz::Rect f = showing->frame;
    const double H = device.state().screenHeight;
    const bool onList = quartz::rectContainsPoint(f, { quartz::Float(m_finger.x), quartz::Float(m_finger.y) })
        && scrollViewAt(device, { quartz::Float(m_finger.x), quartz::Float(m_finger.y) });
    double r = uniform(0, 1);
    if (onList && r < 0.35) {
        const double distances[] = { uniform(-400, 400), 5000, -5000, 0.5 };
        return "scroll " + numberText(distances[pick(std::size(distances))]);
    }
    if (r < 0.8) { // a row, or anywhere on the panel
        Point p { f.origin.x + uniform(0, 1) * f.size.width, std::min<double>(H, f.origin.y + uniform(0, 1) * f.size.height) };
        return touch("tap", p);
    }
    // Beside the panel: the tap that closes it.
    Point beside { showing->left ? uniform(f.size.width, showing->lockViewWidth) : uniform(0, showing->lockViewWidth - f.size.width),
        uniform(0, H) };
    return touch("tap", beside);
}

double EventGenerator::uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(m_random); }
bool EventGenerator::chance(double p) { return uniform(0, 1) < p; }
std::size_t EventGenerator::pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

// A Facebook or Twitter sheet over the lock screen (a gesture on the date header brings it up) is
// posted or cancelled, mostly soon: while it is up the screen neither dims nor locks by itself, and
// its clean-up (the hosting view gone, the dim timer running again) is what a sequence should reach.
// Without one up, a sequence that bound the tap now and then taps the date header.
std::optional<std::string> EventGenerator::socialSheetLine(const host::Device& device)
{
    if (m_down)
        return std::nullopt;
    if (!socialSheetShown(device))
        return m_socialGesture && chance(0.06) ? std::optional(touch("tap", { uniform(20, 300), uniform(10, 90) })) : std::nullopt;
    if (!chance(0.7))
        return std::nullopt;
    return std::string(chance(0.5) ? "compose send" : "compose cancel");
}

std::string EventGenerator::touch(const char* verb, Point p)
{
    // Absurd settings give absurd frames; a scenario line only takes finite numbers.
    auto finite = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1e6, 1e6); };
    p = { finite(p.x), finite(p.y) };
    m_finger = p;
    std::string v = verb;
    m_down = v == "down" || (m_down && v == "move");
    return v + ' ' + numberText(p.x) + ' ' + numberText(p.y);
}

EventGenerator::Point EventGenerator::targetPoint(const host::Device& device, std::int32_t tag)
{
    std::vector<uikit::View*> views = lockViewSubviews(device, tag);
    if (views.empty())
        return randomPoint(device);
    uikit::View* view = views[pick(views.size())];
    quartz::Rect f = view->frame();
    if (chance(0.7))
        return { f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2 };
    if (chance(0.3)) // an exact corner of the frame
        return { f.origin.x + (chance(0.5) ? 0 : f.size.width), f.origin.y + (chance(0.5) ? 0 : f.size.height) };
    return { f.origin.x + uniform(0, 1) * f.size.width, f.origin.y + uniform(0, 1) * f.size.height };
}

EventGenerator::Point EventGenerator::randomPoint(const host::Device& device)
{
    host::DeviceState state = device.state();
    const double W = state.screenWidth, H = state.screenHeight;
    switch (pick(9)) {
    case 0: // the track zone
        return { uniform(80, W - 80), uniform(H - 165, H) };
    case 1: {
        static const std::int32_t tags[] = { kThumb, kRowApp, kFolder, kFolderApp, kCam, kUnlock };
        return targetPoint(device, tags[pick(6)]);
    }
    case 2: { // the folder column and its exact borders
        std::vector<uikit::View*> folder = lockViewSubviews(device, kFolder);
        if (folder.empty())
            return { uniform(0, W), uniform(0, H) };
        quartz::Rect f = folder.front()->frame();
        double x = pick(3) == 0 ? f.origin.x : pick(2) == 0 ? f.origin.x + f.size.width : f.origin.x + uniform(0, f.size.width);
        return { x, uniform(0, f.origin.y + f.size.height) };
    }
    case 3: // the edge strips
        return { chance(0.5) ? uniform(0, 12) : uniform(W - 12, W), uniform(0, H) };
    case 4: // outside the screen
        return chance(0.5) ? Point { chance(0.5) ? uniform(-80, -0.01) : uniform(W + 0.01, W + 80), uniform(-80, H + 80) }
                           : Point { uniform(-80, W + 80), chance(0.5) ? uniform(-80, -0.01) : uniform(H + 0.01, H + 80) };
    case 5: // exact screen edges
        return chance(0.5) ? Point { chance(0.5) ? 0 : W, uniform(0, H) } : Point { uniform(0, W), chance(0.5) ? 0 : H };
    default:
        return { uniform(0, W), uniform(0, H) };
    }
}

void EventGenerator::planGesture()
{
    static const std::int32_t targets[] = { kRowApp, kRowApp, kFolder, kUnlock, kCam, kFolderApp, 0 };
    m_legs.clear();
    std::size_t legs = 1 + pick(3);
    for (std::size_t i = 0; i < legs; ++i) {
        std::int32_t tag = targets[pick(std::size(targets))];
        m_legs.push_back({ tag, 1 + int(pick(6)) });
        if (tag == kFolder && chance(0.6))
            m_legs.push_back({ kFolderApp, 1 + int(pick(4)) });
    }
    m_movesDone = 0;
    m_gestureActive = true;
}

std::string EventGenerator::gestureLine(const host::Device& device)
{
    if (!m_down)
        return touch("down", targetPoint(device, kThumb));
    if (m_pauseNext) {
        m_pauseNext = false;
        return "wait " + numberText(chance(0.8) ? kFrame : uniform(0.05, 0.3));
    }
    if (m_legs.empty()) {
        m_gestureActive = false;
        double end = uniform(0, 1);
        if (end < 0.75)
            return touch("up", m_finger);
        if (end < 0.85) {
            m_down = false;
            return "cancel";
        }
        return "wait " + numberText(uniform(0, 0.3)); // the finger stays down
    }
    Leg& leg = m_legs.front();
    if (m_movesDone == 0)
        m_legFrom = m_finger;
    ++m_movesDone;
    Point to = leg.tag ? targetPoint(device, leg.tag) : randomPoint(device);
    double f = double(m_movesDone) / leg.moves;
    Point p { m_legFrom.x + (to.x - m_legFrom.x) * f, m_legFrom.y + (to.y - m_legFrom.y) * f };
    if (m_movesDone >= leg.moves) {
        m_legs.pop_front();
        m_movesDone = 0;
    }
    m_pauseNext = chance(0.7);
    return touch("move", p);
}

std::string EventGenerator::waitLine()
{
    switch (pick(6)) {
    case 0: return "wait 0";
    case 1: return "wait " + numberText(uniform(0.0001, 0.02));
    case 2:
    case 3: return "wait " + numberText(uniform(0.05, 0.3));
    case 4: return "wait " + numberText(uniform(0.5, 2));
    default: return "wait " + numberText(uniform(8, 13));
    }
}

std::string EventGenerator::widgetsLine(bool everyCode)
{
    // The widget list the gesture codes index into; now and then an entry of another kind.
    static const char* const kCodes[] = { "torch", "brightness", "note", "fb", "tweet", "dnd", "airplane", "wifi", "bluetooth",
        "respring", "Torch", "" };
    std::string list;
    // Every widget code at once now and then, in a shuffled order, so each is reachable by some code.
    if (everyCode || chance(0.3)) {
        std::vector<std::string> all(std::begin(kCodes), std::end(kCodes) - 2);
        std::shuffle(all.begin(), all.end(), m_random);
        for (std::size_t i = 0; i < all.size(); ++i)
            list += std::string(i ? ", " : "") + "\"" + all[i] + "\"";
        return "set kWidgets {\"enabled\": [" + list + "]}";
    }
    for (std::size_t i = 0, n = pick(8); i < n; ++i)
        list += std::string(i ? ", " : "") + (chance(0.05) ? "1" : "\"" + std::string(kCodes[pick(std::size(kCodes))]) + "\"");
    return "set kWidgets {\"enabled\": [" + list + "]}";
}

std::optional<std::string> EventGenerator::noteLine(const host::Device& device)
{
    std::vector<std::string> buttons = navigationButtonTitles(device);
    if (std::find(buttons.begin(), buttons.end(), "Save") == buttons.end())
        return std::nullopt;
    const double r = uniform(0, 1);
    if (r < 0.2)
        return std::string("button Save");
    if (r < 0.3)
        return std::string("button Cancel");
    // Text as a person types it, with what the note's HTML must escape or keep: line feeds, runs of
    // spaces, markup characters, letters beyond ASCII, a backslash.
    static const char* const kPieces[] = { "milk", "Call Ann", "\\n", "\\n\\n", " ", "   ", "<b>", "&", "a<b & c>d", "&amp;",
        "Café", "über", "日本語", "🙂", "\\\\", "x" };
    std::string text = kWords[pick(std::size(kWords))];
    for (std::size_t i = 0, n = pick(8); i < n; ++i)
        text += kPieces[pick(std::size(kPieces))];
    return "type " + text;
}

// Notifications arrive while the lock screen is up: bulletins of installed applications (titles
// with blanks, quotes and letters beyond ASCII; messages empty, long or not UTF-8) and system
// alerts; once the list shows, a finger drags across it sideways, as a swipe that clears it would.
std::optional<std::string> EventGenerator::notificationLine(const host::Device& device)
{
    static const char* const kApps[] = { "com.apple.MobileSMS", "com.apple.mobilemail", "com.apple.Preferences", "com.apple.calculator" };
    static const char* const kTitles[] = { "Anna", "\"Anna Haro\"", "\"Caf\u00e9 \u2615 at 8\"", "\"say \\\"hi\\\"\"", "\"  \\\\  \"" };
    static const char* const kAlerts[] = { "Low Battery", "20% of battery remaining", "No SIM Card Installed" };
    if (m_down)
        return std::nullopt;
    if (chance(0.4) && planListSwipe(device)) {
        std::string line = m_queued.front();
        m_queued.pop_front();
        return line;
    }
    if (chance(0.2))
        return std::string("alert ") + kAlerts[pick(std::size(kAlerts))];
    std::string message;
    switch (pick(5)) {
    case 0: break;
    case 1: message = "See you at 8"; break;
    case 2: message = "\xff\xfe bytes \xc3 that are not UTF-8 \xe2\x82"; break;
    case 3:
        for (std::size_t i = 0, n = 50 + pick(3000); i < n; ++i)
            message += "word ";
        break;
    default: message = "\u65e5\u672c\u8a9e \U0001F642 #tag \"quoted\""; break;
    }
    return std::string("bulletin ") + kApps[pick(std::size(kApps))] + ' ' + kTitles[pick(std::size(kTitles))] + ' ' + message;
}

bool EventGenerator::planListSwipe(const host::Device& device)
{
    host::DeviceState state = device.state();
    if (!state.bulletinList || state.bulletinList->hidden || state.bulletins.empty())
        return false;
    const host::BulletinListState& list = *state.bulletinList;
    const double rows = std::min(list.height, 64.0 * double(state.bulletins.size()));
    const Point at { uniform(20, std::max(21.0, list.width - 20)), list.y + uniform(0, std::max(1.0, rows)) };
    // Short of, around and past a third of the width, where a release clears the list; now and
    // then to the right, which moves nothing.
    const double reaches[] = { -uniform(0, 25), -list.width / 3 + uniform(-5, 5), -uniform(list.width / 2, list.width), uniform(0, 80) };
    const double dx = reaches[pick(std::size(reaches))];
    m_queued.push_back(touch("down", at));
    for (int i = 1, moves = 1 + int(pick(8)); i <= moves; ++i) {
        m_queued.push_back("wait " + numberText(kFrame));
        m_queued.push_back(touch("move", { at.x + dx * i / moves, at.y + uniform(-6, 6) }));
    }
    if (chance(0.85)) {
        m_queued.push_back(touch("up", m_finger));
        m_queued.push_back("wait " + numberText(uniform(0, 0.5)));
    } else {
        m_queued.push_back("cancel");
        m_down = false;
    }
    return true;
}

// What the phone does by itself under the lock screen: music starting or stopping, the charger
// plugged in or out, the voice assistant coming up or going.
std::string EventGenerator::phoneStateLine()
{
    static const char* const kWhat[] = { "media", "charging", "assistant" };
    if (chance(0.25))
        return "home"; // the home button: wakes the screen, or closes the application in front
    return std::string(kWhat[pick(std::size(kWhat))]) + (chance(0.5) ? " on" : " off");
}

std::string EventGenerator::setLine()
{
    if (chance(0.1))
        return widgetsLine();
    foundation::Value defaults = defaultSettings();
    std::vector<std::string> keys;
    for (const auto& [key, value] : *defaults.asDictionary())
        keys.push_back(key);
    for (const char* slot : kSlots)
        keys.push_back(slot);
    std::string key = keys[pick(keys.size())];
    foundation::Value::Kind kind = defaultSettingKind(key);
    std::string value;
    if (kind == foundation::Value::Kind::Boolean) {
        value = chance(0.5) ? "yes" : "no";
    } else if (kind == foundation::Value::Kind::Real || kind == foundation::Value::Kind::Integer) {
        value = numberText(numberFor(key));
    } else {
        bool slot = key.starts_with("kApp") || key.starts_with("kPopupApp");
        if (key == "kRightView" || key == "kLeftView")
            value = chance(0.7) ? panelChoice() : kWords[pick(std::size(kWords))];
        else if (key.starts_with("kActivator")) { // gesture codes: positions in the widget list, and worse
            value = chance(0.8) ? std::to_string(pick(11)) : kWords[pick(std::size(kWords))];
            m_gesturesBound = m_gesturesBound || value != "0";
        }
        else if (key == "kDateHeaderFont")
            value = chance(0.8) ? kFonts[pick(std::size(kFonts))] : kWords[pick(std::size(kWords))];
        else if (key.ends_with("Theme") || key == "kDateHeaderFontColor")
            value = chance(0.8) ? kThemes[pick(std::size(kThemes))] : kWords[pick(std::size(kWords))];
        else
            value = slot ? kBundleIDs[pick(std::size(kBundleIDs) - 2)] : kWords[pick(std::size(kWords))];
    }
    return "set " + key + ' ' + value;
}

double EventGenerator::numberFor(const std::string& key)
{
    // Within the key's sane range most of the time; else its very ends, just past them (read as
    // the default or as the end passed), and the values that break geometry: negative, zero, huge,
    // the largest float.
    const SettingRange* range = settingRange(key);
    const double min = range ? range->min : 0, max = range ? range->max : 150;
    const double step = std::max(0.001, (max - min) / 1000);
    const double largestFloat = std::numeric_limits<float>::max();
    const double edges[] = { min, max, min - step, max + step, 0, -1, -75, -1e9, 1e9, 1e300, -1e300, largestFloat,
        -largestFloat, 0.0001, 320, 568 };
    return chance(0.6) ? uniform(min, max) : edges[pick(std::size(edges))];
}

std::string EventGenerator::setRawLine()
{
    foundation::Value defaults = defaultSettings();
    std::vector<std::string> keys;
    for (const auto& [key, value] : *defaults.asDictionary())
        keys.push_back(key);
    keys.push_back("kApp3");
    keys.push_back("kNotASetting");
    const auto& raw = kRawValues[pick(std::size(kRawValues))];
    return "setraw " + keys[pick(keys.size())] + ' ' + raw[0] + ' ' + raw[1];
}

std::string EventGenerator::garbageLine()
{
    switch (pick(4)) {
    case 0: return "garbage-settings empty";
    case 1: return "garbage-settings truncated";
    case 2: return "garbage-settings " + hexText("<?xml version=\"1.0\"?><plist><dict><key>enabled</key>");
    default: {
        std::string bytes;
        for (std::size_t i = 0, n = 1 + pick(48); i < n; ++i)
            bytes.push_back(char(pick(256)));
        return "garbage-settings " + hexText(bytes);
    }
    }
}

std::string EventGenerator::next(const host::Device& device)
{
    if (!m_queued.empty()) {
        std::string line = std::move(m_queued.front());
        m_queued.pop_front();
        return line;
    }
    if (m_gestureActive)
        return gestureLine(device);
    if (m_settingsVisit && !m_down && chance(0.02)) {
        m_settingsVisit = false;
        queueSettingsVisit();
        if (!m_queued.empty())
            return next(device);
    }
    if (auto line = socialSheetLine(device))
        return *line;
    // A sheet up is answered often (a person seldom leaves one), an open panel is used more often
    // than not, and a parked one is pulled now and then.
    const bool sheetUp = !m_down && (composeSheetShown(device) || !sheetButtonTitles(device).empty());
    std::vector<SidePanel> panels = m_down || sheetUp ? std::vector<SidePanel> {} : sidePanels(device);
    const bool panelShowing = std::any_of(panels.begin(), panels.end(), [](const SidePanel& p) { return p.showing(); });
    if (chance(sheetUp ? 0.6 : panelShowing ? 0.5 : 0.15))
        if (auto line = panelLine(device))
            return *line;
    // A quick note open is written in and put away more often than not.
    if (!m_down && chance(0.6))
        if (auto line = noteLine(device))
            return *line;
    host::DeviceState state = device.state();
    if (state.passcodeKeypadShown && chance(0.6)) {
        double r = uniform(0, 1);
        if (r < 0.55 && m_passcode)
            return "passcode " + *m_passcode;
        if (r < 0.8)
            return std::string("passcode ") + (m_passcode && *m_passcode == "0000" ? "1111" : "0000");
        return "dismiss";
    }
    if (state.cameraShowing && chance(0.3))
        return "closecamera";
    if (!m_down && state.locked && chance(0.08))
        if (auto line = notificationLine(device))
            return *line;
    // A brightness panel up is used more often than not; the date header's gestures come now and
    // then, more often once some are bound.
    if (!m_down && chance(0.5) && planSliderDrag(device))
        return next(device);
    if (!m_down && chance(m_gesturesBound ? 0.25 : 0.03)) {
        planHeaderGesture(device);
        return next(device);
    }
    if (!m_down && chance(0.04))
        return "tap W/2 50"; // the date header: a quick action, the note among them
    if (!m_down && chance(0.03))
        return phoneStateLine();
    double r = uniform(0, 1);
    if (r < 0.40) {
        planGesture();
        return gestureLine(device);
    }
    if (r < 0.58) {
        static const char* const verbs[] = { "down", "move", "up" };
        const char* verb = verbs[pick(3)];
        if (chance(0.1)) {
            m_down = false;
            return "cancel";
        }
        return touch(verb, randomPoint(device));
    }
    if (r < 0.80)
        return waitLine();
    if (r < 0.86)
        return "lock";
    if (m_fixedSettings)
        return waitLine();
    if (r < 0.93)
        return setLine();
    if (r < 0.98)
        return setRawLine();
    return garbageLine();
}

std::optional<std::string> SequenceEnding::next(std::optional<EventGenerator::Point> finger)
{
    if (!m_started) {
        m_started = true;
        // The finger lifted where it was, the animations left to end; then a person unlocks (the
        // check does what a person would), locks again and finds one lock view.
        if (finger)
            m_queue.push_back("up " + numberText(finger->x) + ' ' + numberText(finger->y));
        for (const char* line : { "wait 1", "check settled", "check unlockable", "lock", "wait 1", "check relocked" })
            m_queue.push_back(line);
    }
    if (m_queue.empty())
        return std::nullopt;
    std::string line = m_queue.front();
    m_queue.pop_front();
    return line;
}

} // namespace ombrel::sim
