// The quick note on a booted phone, driven as a person would: a tap on the date header opens the
// card, the keyboard types, "Save" and "Cancel" are tapped where they show; then the trace, the
// views, the lock screen's guards and the Notes store are read. Stores that cannot take a note
// (damaged, held by another writer, no folder, no Notes framework) must never lose the note or be
// told it was saved.
#include "platform/foundation/DeviceRoot.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/notes/NotesStore.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/GraphicsContextStack.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/NavigationBar.h"
#include "platform/uikit/Responder.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/Window.h"
#include "tests/lockview/DeviceFixture.h"
#include "sim/scenario/NoteChecks.h"
#include "tests/support/SqliteHolder.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace lockviewtest;
using runtime::Object;
using runtime::Sel;

namespace {

constexpr std::int32_t kOverlay = 4000, kCard = 4001, kNoteView = 4002;

uikit::View* child(uikit::View* parent, std::int32_t tag)
{
    if (parent)
        for (const auto& v : parent->subviews())
            if (v->tag() == tag)
                return v.get();
    return nullptr;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

struct QuickNote : DeviceFixture {
    // One tap runs the second widget: the first code stands for the torch, and a phone with a
    // camera that has no flash unbinds it.
    void setNoteGesture()
    {
        setSetting("kActivatorTap", "2");
        setSetting("kActivatorDoubleTap", "no");
        setSetting("kWidgets", R"({"enabled": ["torch", "note"]})");
    }
    void bootWithNote(const std::string& profile = "iphone5-6.1")
    {
        makeRoot(profile);
        setNoteGesture();
        boot();
    }
    uikit::View* stock() const { return static_cast<uikit::View*>(stockLockView()); }
    uikit::View* overlay() const { return child(stock(), kOverlay); }
    uikit::View* card() const { return child(overlay(), kCard); }
    uikit::TextView* noteView() const { return static_cast<uikit::TextView*>(child(card(), kNoteView)); }
    std::string storePath() const { return foundation::hostPath(notes::kNotesStorePath).value_or(""); }

    void tapAt(quartz::Point p)
    {
        device->touchDown(p.x, p.y);
        device->wait(0.05);
        device->touchUp(p.x, p.y);
    }
    // A tap on the date header, where the gesture recognisers are.
    void tapHeader()
    {
        static const Sel topBar("topBar");
        auto* bar = static_cast<uikit::View*>(runtime::send<Object*>(stockLockView(), topBar));
        ASSERT_NE(bar, nullptr);
        quartz::Rect b = bar->bounds();
        tapAt(bar->convertPointTo({ b.size.width / 2, b.size.height / 2 }, nullptr));
        device->wait(1);
    }
    void tapButton(const std::string& title)
    {
        auto* bar = card() ? dynamic_cast<uikit::NavigationBar*>(card()->subviews().back().get()) : nullptr;
        ASSERT_NE(bar, nullptr);
        uikit::NavigationButton* button = title == "Save" ? bar->rightButton() : bar->leftButton();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->title(), title);
        quartz::Rect b = button->bounds();
        tapAt(button->convertPointTo({ b.size.width / 2, b.size.height / 2 }, nullptr));
        device->wait(1);
    }
    std::vector<notes::NoteRecord> storedNotes() const { return notes::readNotes().value_or(std::vector<notes::NoteRecord> {}); }
    bool guardsUp() const
    {
        nlohmann::json state = libraryState();
        return state["responderGuard"] == true && state["lockView"]["disableInteraction"] == true;
    }
    bool has(const std::vector<std::string>& events, const std::string& name) const
    {
        return std::find(events.begin(), events.end(), name) != events.end();
    }
};

TEST_F(QuickNote, OpensAsACardOverTheDimmedLockScreenWithTheKeyboard)
{
    bootWithNote();
    const std::size_t from = eventCount();
    tapHeader();
    ASSERT_NE(overlay(), nullptr);
    const quartz::Rect screen = uikit::Screen::main()->bounds();
    EXPECT_EQ(overlay()->frame(), screen);
    EXPECT_FLOAT_EQ(overlay()->presentedOpacity(), 1);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->frame(), quartz::makeRect(5, 40, 310, 200));
    EXPECT_EQ(card()->presentedFrame(), quartz::makeRect(5, 40, 310, 200));
    EXPECT_TRUE(card()->layer()->style().masksToBounds);
    ASSERT_NE(noteView(), nullptr);
    EXPECT_EQ(noteView()->className(), "NoteView");
    EXPECT_EQ(noteView()->frame(), quartz::makeRect(0, 44, 310, 156));
    EXPECT_EQ(noteView()->font()->name, "Noteworthy-Bold");
    EXPECT_EQ(noteView()->font()->pointSize, 17);
    EXPECT_EQ(noteView()->text(), "");
    EXPECT_EQ(uikit::firstResponder(), noteView());
    EXPECT_TRUE(uikit::Keyboard::isShown());
    EXPECT_TRUE(guardsUp());
    EXPECT_FALSE(runtime::send<bool>(stockLockView(), Sel("canBecomeFirstResponder")));
    EXPECT_TRUE(has(eventsSince(from), "dimTimerCancelled"));

    // Left alone, the screen neither dims nor locks away, and a second tap opens no second card
    // (the overlay covers the header).
    device->wait(120);
    EXPECT_FALSE(device->state().screenDimmed);
    tapHeader();
    EXPECT_EQ(std::count_if(stock()->subviews().begin(), stock()->subviews().end(), [](const auto& v) { return v->tag() == kOverlay; }), 1);
}

TEST_F(QuickNote, SaveStoresTheTypedNoteAndClosesTheCard)
{
    bootWithNote();
    tapHeader();
    ASSERT_TRUE(device->typeText("Buy milk\n\n  a<b & c"));
    EXPECT_EQ(noteView()->text(), "Buy milk\n\n  a<b & c");
    const std::size_t from = eventCount();
    tapButton("Save");
    std::vector<std::string> events = eventsSince(from);
    EXPECT_TRUE(has(events, "noteSaved"));
    EXPECT_TRUE(has(events, "dimTimerRestarted"));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(uikit::Keyboard::isShown());
    EXPECT_EQ(uikit::firstResponder(), nullptr);
    nlohmann::json state = libraryState();
    EXPECT_EQ(state["responderGuard"], false);
    EXPECT_EQ(state["lockView"]["disableInteraction"], false);
    auto stored = storedNotes();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title, "Buy milk");
    EXPECT_EQ(stored[0].summary, "Buy milk");
    EXPECT_EQ(stored[0].body, "Buy milk<div><br></div><div> &nbsp;a&lt;b &amp; c</div>");
    EXPECT_NEAR(stored[0].creationDate, host::kBootDate + device->state().time - 1, 1e-6); // the virtual clock at the tap
    EXPECT_FALSE(device->typeText("more")) << "no keyboard once the note is closed";
}

TEST_F(QuickNote, CancelAndEmptySaveWriteNothing)
{
    bootWithNote();
    tapHeader();
    tapButton("Save"); // nothing typed: the card stays, with the keyboard
    EXPECT_NE(card(), nullptr);
    EXPECT_TRUE(uikit::Keyboard::isShown());
    EXPECT_TRUE(guardsUp());
    ASSERT_TRUE(device->typeText("Never mind"));
    const std::size_t from = eventCount();
    tapButton("Cancel");
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(has(eventsSince(from), "noteSaved"));
    EXPECT_TRUE(storedNotes().empty());
    // The next note starts empty.
    tapHeader();
    ASSERT_NE(noteView(), nullptr);
    EXPECT_EQ(noteView()->text(), "");
}

// Each case on a phone of its own (one device per process).
struct Refusal {
    const char* name;
    std::function<void(QuickNote&)> spoil; // before boot: the store the note meets
};

TEST_F(QuickNote, AStoreThatCannotSaveKeepsTheNoteOpenAndUntouched)
{
    const Refusal cases[] = {
        { "damaged", [](QuickNote& t) { std::ofstream(t.storePath(), std::ios::binary) << std::string(4096, '\x5a'); } },
        { "no folder", [](QuickNote& t) {
             std::filesystem::path folder = std::filesystem::path(t.storePath()).parent_path();
             std::filesystem::remove_all(folder);
             std::ofstream(folder.string(), std::ios::binary) << "a file where the folder goes";
         } },
        { "held by a writer", nullptr },
        { "no Notes framework", nullptr },
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        freshRoot("iphone5-6.1");
        ASSERT_EXIT({
            setNoteGesture();
            const bool noFramework = std::string(c.name) == "no Notes framework";
            if (noFramework)
                options.omitClasses = { "NoteContext" };
            boot();
            if (c.spoil)
                c.spoil(*this);
            std::unique_ptr<ombrel::testing::Holder> writer;
            if (std::string(c.name) == "held by a writer") {
                ASSERT_TRUE(notes::makeStoreIfMissing());
                writer = std::make_unique<ombrel::testing::Holder>(storePath(), "BEGIN IMMEDIATE; DELETE FROM Note;");
            }
            const std::string before = readFile(storePath());
            tapHeader();
            ASSERT_TRUE(device->typeText("Keep me"));
            const std::size_t from = eventCount();
            tapButton("Save");
            std::vector<std::string> events = eventsSince(from);
            if (has(events, "noteSaved"))
                std::exit(10);
            if (!noFramework && !has(events, "noteSaveFailed"))
                std::exit(11);
            if (!card() || noteView()->text() != "Keep me" || !uikit::Keyboard::isShown() || !guardsUp())
                std::exit(12);
            writer.reset();
            if (readFile(storePath()) != before)
                std::exit(13);
            tapButton("Cancel");
            if (overlay() || libraryState()["lockView"]["disableInteraction"] != false)
                std::exit(14);
            std::exit(0);
        }, ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(QuickNote, AMegabyteNoteAndBytesThatAreNotUTF8AreSavedWhole)
{
    bootWithNote();
    tapHeader();
    std::string big;
    while (big.size() < (1u << 20))
        big += "A long day of notes, with spaces  and <marks> & more.\n";
    noteView()->setText(std::string("Bad \xff byte\n") + big); // pasted, not typed
    tapButton("Save");
    EXPECT_EQ(overlay(), nullptr);
    auto stored = storedNotes();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title, "Bad \xEF\xBF\xBD byte");
    EXPECT_GT(stored[0].body.size(), big.size());
    EXPECT_TRUE(stored[0].body.ends_with("A long day of notes, with spaces &nbsp;and &lt;marks&gt; &amp; more.</div><div><br></div>"));
}

// A recorder of the drawing calls a view makes into the current graphics context.
struct Recorder final : quartz::GraphicsContext {
    std::vector<std::string> calls;
    std::vector<float> ys;
    quartz::RGBA stroke;
    float width = 0;
    void setStrokeColor(quartz::RGBA c) override { stroke = c; calls.push_back("colour"); }
    void setLineWidth(quartz::Float w) override { width = w; calls.push_back("width"); }
    void beginPath() override { calls.push_back("begin"); }
    void moveToPoint(quartz::Point p) override { ys.push_back(p.y); calls.push_back("move"); }
    void addLineToPoint(quartz::Point) override { calls.push_back("line"); }
    void closePath() override { calls.push_back("close"); }
    void strokePath() override { calls.push_back("stroke"); }
};

TEST_F(QuickNote, RuledLinesScrollWithTheTextAndReachPastTheVisibleLines)
{
    bootWithNote();
    tapHeader();
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(device->typeText(lines));
    uikit::TextView* view = noteView();
    const quartz::Rect bounds = view->bounds();
    ASSERT_GT(bounds.origin.y, 0) << "typing keeps the end in view: the content scrolled";
    const float leading = view->font()->leading();
    Recorder recorder;
    {
        uikit::GraphicsContextScope current(&recorder);
        runtime::send<void>(view, Sel("drawRect:"), bounds);
    }
    const std::size_t n = std::size_t((view->contentSize().height + bounds.size.height) / leading);
    ASSERT_EQ(recorder.ys.size(), n);
    EXPECT_EQ(recorder.stroke, (quartz::RGBA { 0.816f, 0.816f, 0.816f, 1 }));
    EXPECT_EQ(recorder.width, 1);
    EXPECT_EQ(recorder.calls.front(), "colour");
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "stroke"), 1);
    EXPECT_EQ(recorder.calls.back(), "stroke");
    EXPECT_FLOAT_EQ(recorder.ys[3], 3 * leading + 6.5f);
    // Lines lie under the visible part of the scrolled content, one a leading apart.
    auto visible = std::count_if(recorder.ys.begin(), recorder.ys.end(),
        [&](float y) { return y >= bounds.origin.y && y < bounds.origin.y + bounds.size.height; });
    EXPECT_GE(visible, std::ptrdiff_t(bounds.size.height / leading) - 1);
}

} // namespace

namespace {

// The two checks the fuzzer's invariants use for the quick note, each shown catching its fault.
TEST_F(QuickNote, ChecksFindATornStoreAndANoteThatAppearsWithText)
{
    bootWithNote();
    ombrel::sim::QuickNoteWatch watch;
    EXPECT_EQ(watch.afterStep(*device), std::nullopt);
    tapHeader();
    EXPECT_EQ(watch.afterStep(*device), std::nullopt) << "a note that appears empty";
    ASSERT_TRUE(device->typeText("Keep"));
    EXPECT_EQ(watch.afterStep(*device), std::nullopt) << "typing into the note on screen";
    ombrel::sim::QuickNoteWatch late; // sees this card for the first time, already written in
    EXPECT_NE(late.afterStep(*device), std::nullopt);

    EXPECT_EQ(ombrel::sim::notesStoreWhole(), std::nullopt);
    tapButton("Save");
    EXPECT_EQ(ombrel::sim::notesStoreWhole(), std::nullopt);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM NoteBody", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto torn = ombrel::sim::notesStoreWhole();
    ASSERT_NE(torn, std::nullopt);
    EXPECT_NE(torn->find("no body"), std::string::npos) << *torn;
    std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << std::string(8192, '\x33');
    EXPECT_NE(ombrel::sim::notesStoreWhole(), std::nullopt);
}

} // namespace

TEST_F(QuickNote, ALockViewTornDownWithTheNoteOpenTakesTheResponderGuardAlong)
{
    // Nothing a finger does unlocks with the card up; the away controller can. The guard belongs
    // to the lock screen that showed the note: left set, every later lock screen's stock view would
    // refuse first responder for good.
    bootWithNote();
    tapHeader();
    ASSERT_TRUE(guardsUp());
    runtime::Object* away = runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), Sel("sharedAwayController"));
    runtime::send(away, Sel("unlockWithSound:"), false);
    device->wait(2);
    ASSERT_FALSE(device->state().locked);
    EXPECT_EQ(libraryState()["responderGuard"], false);
    device->lock();
    device->wait(1);
    EXPECT_TRUE(runtime::send<bool>(stockLockView(), Sel("canBecomeFirstResponder")));
}
