// The Settings application in this process: its window (a status bar and the stack of pages), the
// panes' bundles, and a finger for the control interface.
#include "host/settings/SettingsApp.h"
#include "host/Profile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SystemName.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/RootController.h"
#include "platform/preferences/TableCells.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/MessageUI.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Window.h"
#include "host/settings/SettingsPages.h"

#include <dlfcn.h>
#include <filesystem>

namespace host {

using foundation::Value;
using preferences::ListController;
using preferences::RootController;
using preferences::Specifier;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using uikit::TouchPhase;

namespace {

// Pages start below this strip: the root controller's frame is the screen minus these 20 points at
// the top.
constexpr uikit::Float kStatusBarHeight = 20;
// Long enough for a page to slide in and a sheet to come up.
constexpr double kSettle = 0.5;

// Process-wide and never cleared, so a second boot fails even after the first app is destroyed.
bool g_booted = false;

class InProcessSettingsApp final : public SettingsApp {
public:
    // Drops the error listener first, since it captures this and pushes into m_messages, then
    // releases pages, window and panes inside a pool that drains what the teardown autoreleases.
    ~InProcessSettingsApp() override
    {
        runtime::AutoreleasePool pool;
        preferences::setPreferenceErrorListener({});
        m_root = nullptr;
        m_window = nullptr;
        m_statusBar = nullptr;
        m_first = nullptr;
        m_panes.clear();
    }

    Status boot(const SettingsBootOptions& options) override
    {
        // Checked before anything changes, so a refused boot leaves the process as it was.
        if (g_booted)
            return Status::failure("a Settings application has already started in this process");
        std::string why;
        std::optional<Profile> profile = openDeviceRoot(options.root, why);
        if (!profile)
            return Status::failure(why);
        // Set only once the device root opened, so a bad root can be tried again.
        g_booted = true;
        foundation::setMachineIdentifier(profile->model);
        double bootDate = options.bootDate;
        // The clock is the boot date plus the run loop's simulated time, so every settle moves the
        // device clock too.
        foundation::setClockSource([bootDate] { return bootDate + uikit::RunLoop::main().now(); });
        services::setComposeCapabilities({ profile->canSendText, profile->canSendMail });
        const float w = float(profile->screenWidth), h = float(profile->screenHeight);
        // The screen takes the profile's size before any window or page is made.
        uikit::Screen::main()->setBounds(quartz::makeRect(0, 0, w, h));
        // Preference errors collect beside the pane load messages; messages() returns both.
        preferences::setPreferenceErrorListener([this](const std::string& message) { m_messages.push_back(message); });
        if (options.libraryPath) {
            // Left loaded for the process, as on the phone: its replacements are its own.
            if (!::dlopen(options.libraryPath->c_str(), RTLD_NOW | RTLD_LOCAL)) {
                const char* message = ::dlerror();
                // dlerror may give null, and then a generic text is returned instead.
                return Status::failure(message ? message : "the library did not load");
            }
        }
        // Covers every object autoreleased while the window and pages are built.
        runtime::AutoreleasePool pool;
        m_window = uikit::Window::make(quartz::makeRect(0, 0, w, h));
        m_window->setBackgroundColor(uikit::Color::blackColor());
        m_statusBar = makeStatusBar(w);
        m_window->addSubview(m_statusBar);
        // Below the status bar: on a 320 by 480 screen, the root is 320 by 460 at y 20.
        m_root = RootController::make(quartz::makeRect(0, kStatusBarHeight, w, h - kStatusBarHeight));
        m_window->addSubview(m_root->view());
        // Panes load before the first page, whose rows are built from m_panes.
        loadPanes();
        m_first = makeFirstPage();
        m_root->push(m_first.get());
        m_window->makeKeyAndVisible();
        // Zero seconds: lays out without moving the clock.
        settle(0);
        return {};
    }

    Status open(const std::vector<std::string>& titles) override
    {
        runtime::AutoreleasePool pool;
        if (!m_root)
            return Status::failure("the Settings application has not started");
        // Pops back to the first page, laying out after each pop, until pop reports nothing left
        // to pop.
        while (m_root->pop())
            settle(0);
        // The path restarts; each title is then sought on whatever page the previous tap opened.
        m_path.clear();
        for (const std::string& title : titles) {
            std::optional<RowPlace> place = locate(title);
            if (!place)
                return Status::failure(missingRow(title));
            // Only links, choice lists and plain rows can open a page; other kinds are refused by
            // name before any tap.
            if (place->kind != "link" && place->kind != "choices" && place->kind != "row")
                return Status::failure("\"" + title + "\" on \"" + topTitle() + "\" is a " + place->kind + ", not a link to a page");
            const std::size_t before = m_root->pages().size();
            touchRow(*place);
            // A tap that pushed nothing ends the walk with an error, leaving the pages opened so
            // far.
            if (m_root->pages().size() == before)
                return Status::failure("\"" + title + "\" on \"" + topTitle() + "\" opened no page");
            m_path.push_back(title);
        }
        return {};
    }

    SettingsPage page() override
    {
        runtime::AutoreleasePool pool;
        // Without a root, describePage gets nullptr; the path is set either way.
        SettingsPage out = describePage(m_root ? m_root->top() : nullptr);
        out.path = m_path;
        return out;
    }

    Status tap(const std::string& title) override
    {
        runtime::AutoreleasePool pool;
        std::optional<RowPlace> place = locate(title);
        if (!place)
            return Status::failure(missingRow(title));
        if (place->kind == "slider")
            return Status::failure("\"" + title + "\" is a slider: slide it to a value");
        if (place->kind == "field")
            return Status::failure("\"" + title + "\" is a text field: type into it");
        // Any other kind is tapped; the title joins the path only when the tap pushed a page,
        // which a switch does not.
        const std::size_t before = m_root->pages().size();
        touchRow(*place);
        if (m_root->pages().size() > before)
            m_path.push_back(title);
        return {};
    }

    Status slide(const std::string& title, double value) override
    {
        runtime::AutoreleasePool pool;
        // Sought first with findRow's slider flag, then without it.
        std::optional<RowPlace> place = locate(title, true);
        if (!place)
            place = locate(title);
        if (!place)
            return Status::failure(missingRow(title));
        auto* slider = place->cell ? dynamic_cast<uikit::Slider*>(controlOf(place->cell.get())) : nullptr;
        if (!slider)
            return Status::failure("\"" + title + "\" is not a slider");
        const double lo = slider->minimumValue(), hi = slider->maximumValue();
        // Written so a NaN value fails too, since every comparison with NaN is false.
        if (!(value >= lo && value <= hi))
            return Status::failure("\"" + title + "\" goes from " + preferences::sliderValueText(lo) + " to " + preferences::sliderValueText(hi));
        // Keeps the slider alive while the touches run.
        const Ref<uikit::Slider> keep(slider);
        // The thumb's centre moves from r to width minus r. With a 200-wide slider, a 20-point
        // thumb and range 0 to 1: r = 10, travel = 180, and 0.5 lands at x = 100.
        const uikit::Float r = uikit::kThumbDiameter / 2, travel = slider->bounds().size.width - 2 * r;
        auto at = [&](double v) {
            // An empty range puts every value at the left end.
            double x = r + (hi > lo ? (v - lo) / (hi - lo) : 0) * travel;
            return slider->convertPointTo({ float(x), slider->bounds().size.height / 2 }, nullptr);
        };
        // Both points are in window coordinates at the slider's vertical middle; the drag starts
        // where the thumb stands now.
        const quartz::Point from = at(slider->value()), to = at(value);
        uikit::Application& app = uikit::Application::shared();
        app.sendTouch(TouchPhase::Began, from);
        // A finger rests on the thumb before it drags, longer than a list holds back a touch to
        // see whether it scrolls.
        settle(uikit::kContentTouchDelay + 0.05);
        // Four moves of a quarter each, at the start's y, 0.02 seconds apart.
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            float t = float(i) / kSteps;
            app.sendTouch(TouchPhase::Moved, { from.x + (to.x - from.x) * t, from.y });
            settle(0.02);
        }
        app.sendTouch(TouchPhase::Ended, to);
        // A long settle so the list and any value label follow the release.
        settle(kSettle);
        return {};
    }

    Status type(const std::string& title, const std::string& text) override
    {
        runtime::AutoreleasePool pool;
        std::optional<RowPlace> place = locate(title);
        if (!place)
            return Status::failure(missingRow(title));
        // Only a row of kind field whose cell was found qualifies.
        uikit::View* field = place->kind == "field" && place->cell ? controlOf(place->cell.get()) : nullptr;
        if (!field)
            return Status::failure("\"" + title + "\" is not a text field");
        Ref<uikit::View> keep(field);
        // A tap at the field's centre, in window coordinates, as a finger would give, comes before
        // any key.
        tapAt(field->convertPointTo(centre(field->bounds()), nullptr));
        static const Sel text_("text"), deleteBackward("deleteBackward");
        // The delete key, as many times as the field has characters (at most its bytes).
        for (std::size_t n = runtime::send<std::string>(field, text_).size(); n > 0 && !runtime::send<std::string>(field, text_).empty(); --n)
            runtime::send(field, deleteBackward);
        // The trailing newline ends the entry with return; false from typeText is reported as no
        // keyboard.
        if (!uikit::Keyboard::typeText(text + "\n"))
            return Status::failure("the keyboard did not come up for \"" + title + "\"");
        settle(kSettle);
        return {};
    }

    bool back() override
    {
        runtime::AutoreleasePool pool;
        // Popping fails on the first page, so back then reports false and leaves the path as it
        // is.
        if (!m_root || !m_root->pop())
            return false;
        if (!m_path.empty())
            m_path.pop_back();
        settle(kSettle);
        return true;
    }

    void wait(double seconds) override { settle(seconds); }

    std::optional<MailSheet> mailSheet() override
    {
        if (!m_root)
            return std::nullopt;
        // Every page is checked for a presented controller; the first unfinished mail sheet is
        // described, its attachments copied by file name, type and bytes.
        for (const Ref<Object>& page : m_root->pages()) {
            auto* presenter = dynamic_cast<uikit::ViewController*>(page.get());
            auto* sheet = presenter ? dynamic_cast<services::ComposeViewController*>(presenter->presentedViewController()) : nullptr;
            if (!sheet || sheet->kind() != services::ComposeKind::Mail || sheet->isFinished())
                continue;
            MailSheet out { sheet->recipients(), sheet->subject(), sheet->body(), {} };
            for (const services::MailAttachment& a : sheet->attachments())
                out.attachments.push_back({ a.fileName, a.mimeType, a.bytes });
            return out;
        }
        return std::nullopt;
    }

    // A copy, so callers keep it while later steps add messages.
    std::vector<std::string> messages() const override { return m_messages; }

    std::vector<uikit::Window*> windows() const override
    {
        std::vector<uikit::Window*> out;
        // All of the application's windows, not only the one boot made.
        for (const auto& w : uikit::Application::shared().windows())
            out.push_back(w.get());
        return out;
    }

private:
    // One preference pane: its row label, its bundle's device path, the page class the bundle
    // provides, and the loaded bundle.
    struct Pane {
        std::string label;
        std::string bundlePath;
        runtime::Class* detail = nullptr;
        std::optional<foundation::Bundle> bundle;
    };

    Ref<uikit::Window> m_window;
    Ref<uikit::View> m_statusBar;
    Ref<RootController> m_root;
    Ref<ListController> m_first;
    std::vector<Pane> m_panes;
    // Titles of the rows tapped to reach the top page, one per page pushed.
    std::vector<std::string> m_path;
    std::vector<std::string> m_messages;

    static quartz::Point centre(quartz::Rect r) { return { r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2 }; }

    void settle(double seconds)
    {
        // Time moves first so timers and animations run, then pending layout is done so cell
        // frames are current for the next touch.
        uikit::RunLoop::main().advanceBy(seconds);
        if (m_window)
            m_window->layoutIfNeeded();
    }

    Ref<uikit::View> makeStatusBar(float width)
    {
        Ref<uikit::View> bar = uikit::View::make(quartz::makeRect(0, 0, width, kStatusBarHeight));
        bar->setBackgroundColor(uikit::Color::make(0.45f, 0.5f, 0.58f, 1).get());
        Ref<uikit::Label> clock = uikit::Label::make(quartz::makeRect(0, 0, width, kStatusBarHeight));
        // A fixed time, not the device clock.
        clock->setText("9:41 AM");
        clock->setTextAlignment(1);
        clock->setFont(uikit::Font::make("Helvetica-Bold", 14).get());
        clock->setTextColor(uikit::Color::whiteColor());
        bar->addSubview(clock);
        return bar;
    }

    // Every pane whose entry names a bundle that loads and a page class it has.
    void loadPanes()
    {
        std::optional<std::string> entries = foundation::hostPath(kPreferenceLoaderDirectory);
        std::optional<std::vector<std::string>> names = entries ? foundation::contentsOfDirectory(*entries) : std::nullopt;
        // No loader directory or no listing leaves the first page with only its group row.
        if (!names)
            return;
        for (const std::string& name : *names) {
            // Only .plist files count; other names are skipped without a message.
            if (!name.ends_with(".plist"))
                continue;
            // Messages name the device path, while the file is read through its host path.
            const std::string where = std::string(kPreferenceLoaderDirectory) + "/" + name;
            std::optional<Value> plist = foundation::readPropertyList(*entries + "/" + name);
            const Value* entry = plist ? plist->find("entry") : nullptr;
            const Value* bundle = entry ? entry->find("bundle") : nullptr;
            const Value* detail = entry ? entry->find("detail") : nullptr;
            const Value* label = entry ? entry->find("label") : nullptr;
            // Bundle and detail must both be strings; the label falls back to the bundle name.
            if (!bundle || !bundle->asString() || !detail || !detail->asString()) {
                m_messages.push_back(where + ": no entry naming a bundle and its page class; left out");
                continue;
            }
            Pane pane;
            pane.label = label && label->asString() ? *label->asString() : *bundle->asString();
            pane.bundlePath = std::string(kPreferenceBundlesDirectory) + "/" + *bundle->asString() + ".bundle";
            pane.bundle = foundation::Bundle::atDevicePath(pane.bundlePath);
            std::string loadError;
            // A pane failing at any step is left out with a message, so one broken entry leaves
            // the others loaded.
            if (!pane.bundle || !pane.bundle->load(&loadError)) {
                m_messages.push_back(pane.bundlePath + " did not load" + (loadError.empty() ? "" : ": " + loadError) + "; left out");
                continue;
            }
            // Looked up after the bundle loads, since the class can come from it.
            pane.detail = runtime::lookUpClass(*detail->asString());
            if (!pane.detail) {
                m_messages.push_back(pane.bundlePath + " has no page class " + *detail->asString() + "; left out");
                continue;
            }
            m_panes.push_back(std::move(pane));
        }
    }

    Ref<ListController> makeFirstPage()
    {
        Ref<Object> made = runtime::alloc(preferences::listControllerClass());
        // Made with alloc and init through the runtime so a replaced init runs; the Ref holds what
        // init returned.
        Ref<ListController> first(static_cast<ListController*>(runtime::send<Object*>(made.get(), Sel("init"))));
        first->m_title = "Settings";
        std::vector<Ref<Object>> rows;
        // An untitled group row comes first, then one link per loaded pane in the order loadPanes
        // kept them.
        rows.push_back(Ref<Object>(Specifier::make("", nullptr, {}, {}, nullptr, preferences::CellType::Group).get()));
        for (const Pane& pane : m_panes) {
            Ref<Specifier> link = Specifier::make(pane.label, first.get(), {}, {}, pane.detail, preferences::CellType::Link);
            // The pane's bundle path rides on its link as a property.
            link->setProperty("bundlePath", Value::string(pane.bundlePath));
            rows.push_back(Ref<Object>(link.get()));
        }
        first->m_specifiers = std::move(rows);
        first->m_specifiersSet = true;
        return first;
    }

    std::string topTitle() const { return m_root ? pageTitle(m_root->top()) : std::string(); }

    std::string missingRow(const std::string& title)
    {
        SettingsPage shown = describePage(m_root ? m_root->top() : nullptr);
        std::string rows;
        for (const SettingsSection& s : shown.sections)
            for (const SettingsRow& r : s.rows)
                if (!r.title.empty())
                    rows += (rows.empty() ? "\"" : ", \"") + r.title + "\"";
        // For example: no row "Wi" on "Settings" (its rows: "General", "Sounds"); untitled rows
        // are not listed.
        return "no row \"" + title + "\" on \"" + shown.title + "\"" + (rows.empty() ? std::string(" (it has no rows)") : " (its rows: " + rows + ")");
    }

    std::optional<RowPlace> locate(const std::string& title, bool slider = false)
    {
        if (!m_root)
            return std::nullopt;
        // Only the top page is searched.
        std::optional<RowPlace> place = findRow(m_root->top(), title, slider);
        if (!place)
            return std::nullopt;
        // Scrolled so the row is in view, as a finger would scroll to it, then its cell on screen.
        uikit::TableView* table = place->table.get();
        quartz::Rect row = table->rowRect({ place->section, place->row });
        quartz::Rect shown = table->bounds();
        // Scrolls only when the row sticks out above or below the visible band.
        if (row.origin.y < shown.origin.y || row.origin.y + row.size.height > shown.origin.y + shown.size.height) {
            float most = std::max(0.f, table->contentSize().height - shown.size.height);
            // Centres the row within the scrollable range: a 44-high row at y 600 in a 400-high
            // table with 1000 of content gives 600 − 178 = 422, inside 0 to 600.
            float y = std::clamp(row.origin.y - (shown.size.height - row.size.height) / 2, 0.f, most);
            table->setContentOffset({ 0, y });
        }
        // Lays out so the row's cell exists before it is fetched.
        settle(0);
        place->cell = table->cellForRow(place->section, place->row);
        // A row without a cell on screen counts as not found.
        if (!place->cell)
            return std::nullopt;
        return place;
    }

    void tapAt(quartz::Point p)
    {
        uikit::Application& app = uikit::Application::shared();
        app.sendTouch(TouchPhase::Began, p);
        // Held briefly, then a long settle so a pushed page or sheet has finished.
        settle(0.05);
        app.sendTouch(TouchPhase::Ended, p);
        settle(kSettle);
    }

    void touchRow(const RowPlace& place)
    {
        uikit::View* target = place.cell.get();
        // A switch is flipped through its control; other rows, or a switch whose control is not
        // found, get the tap at the cell's centre.
        if (place.kind == "switch")
            if (uikit::View* control = controlOf(place.cell.get()))
                target = control;
        tapAt(target->convertPointTo(centre(target->bounds()), nullptr));
    }
};

} // namespace

// Each call gives a new app that has not booted; only one can boot in a process.
std::unique_ptr<SettingsApp> makeInProcessSettingsApp() { return std::make_unique<InProcessSettingsApp>(); }

} // namespace host
