// Text fields as a person uses them: a tap starts editing and brings the keyboard, typing arrives
// through the keyboard one character at a time, the return key ends editing; a log records what the
// delegate and the targets heard, in order. Then the delete key on UTF-8 text, and where the text
// and the caret are drawn for each alignment.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/Responder.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/Window.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uikit;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using quartz::makeRect;

namespace {

// Every delegate call and target action, in order, as "event tag" or, for changes, "EditingChanged
// text"; SetUp clears it.
std::vector<std::string> g_log;

// Fields are told apart by tag.
std::string name(Object* field) { return std::to_string(static_cast<View*>(field)->tag()); }
// Answers yes, so return ends editing; it logs first so its place in the order shows.
bool shouldReturn(Object*, Sel, Object* field)
{
    g_log.push_back("shouldReturn " + name(field));
    return true;
}
void didBegin(Object*, Sel, Object* field) { g_log.push_back("didBegin " + name(field)); }
void didEnd(Object*, Sel, Object* field) { g_log.push_back("didEnd " + name(field)); }
void editingBegan(Object*, Sel, Object* field) { g_log.push_back("EditingDidBegin " + name(field)); }
// Logs the text instead of the tag, so each typed character shows as one entry with the text so
// far.
void editingChanged(Object*, Sel, Object* field) { g_log.push_back("EditingChanged " + static_cast<TextField*>(field)->text()); }
void editingEnded(Object*, Sel, Object* field) { g_log.push_back("EditingDidEnd " + name(field)); }
void editingEndedOnExit(Object*, Sel, Object* field) { g_log.push_back("EditingDidEndOnExit " + name(field)); }

const Sel kBegan("began:"), kChanged("changed:"), kEnded("ended:"), kExited("exited:");
const Sel kAddTarget("addTarget:action:forControlEvents:"), kSetDelegate("setDelegate:");

// One class plays delegate and target for every editing event; the static local registers it once
// for all tests, and each call makes a new instance.
Ref<Object> makeListener()
{
    static runtime::Class* cls = runtime::ClassBuilder("TextFieldTestListener", "NSObject")
                                     .instancesOf<Object>()
                                     .method("textFieldShouldReturn:", &shouldReturn)
                                     .method("textFieldDidBeginEditing:", &didBegin)
                                     .method("textFieldDidEndEditing:", &didEnd)
                                     .method("began:", &editingBegan)
                                     .method("changed:", &editingChanged)
                                     .method("ended:", &editingEnded)
                                     .method("exited:", &editingEndedOnExit)
                                     .registerClass();
    return runtime::alloc(cls);
}

// Each test gets a clean log and a fresh key window covering the main screen.
struct TextFields : ::testing::Test {
    void SetUp() override
    {
        g_log.clear();
        window = Window::make(Screen::main()->bounds());
        window->makeKeyAndVisible();
    }
    // Hides the window and then runs the application's layout pass, the same pass the removal test
    // runs before it checks that editing has ended.
    void TearDown() override
    {
        window->setHidden(true);
        Application::shared().layoutIfNeeded();
    }
    // A field 200 x 30 at (20, y), tagged, its delegate and every editing event's target the
    // listener (or nothing at all).
    Ref<TextField> addField(std::int32_t tag, Float y, Object* listener)
    {
        Ref<TextField> field = TextField::make(makeRect(20, y, 200, 30));
        field->setTag(tag);
        // With no listener the field gets no delegate and no targets.
        if (listener) {
            runtime::send<void>(field.get(), kSetDelegate, listener);
            runtime::send<void>(field.get(), kAddTarget, listener, kBegan, UIControlEventEditingDidBegin);
            runtime::send<void>(field.get(), kAddTarget, listener, kChanged, UIControlEventEditingChanged);
            runtime::send<void>(field.get(), kAddTarget, listener, kEnded, UIControlEventEditingDidEnd);
            runtime::send<void>(field.get(), kAddTarget, listener, kExited, UIControlEventEditingDidEndOnExit);
        }
        window->addSubview(field.get());
        return field;
    }
    // A tap is Began then Ended at the same point, with no move between.
    void tap(Point p)
    {
        Application::shared().sendTouch(TouchPhase::Began, p);
        Application::shared().sendTouch(TouchPhase::Ended, p);
    }
    Ref<Window> window;
};

TEST_F(TextFields, ATapStartsEditingTypingArrivesAndReturnEndsIt)
{
    runtime::AutoreleasePool pool;
    Ref<Object> listener = makeListener();
    Ref<TextField> field = addField(1, 40, listener.get());
    // (60, 55) is inside the field, which spans x 20 to 220 and y 40 to 70.
    tap({ 60, 55 });
    ASSERT_TRUE(isFirstResponder(field.get()));
    EXPECT_TRUE(Keyboard::isShown());
    // typeText returns true when an editing field takes the text; "Hé" logs two changes, H then
    // Hé, so é arrives as one character.
    ASSERT_TRUE(Keyboard::typeText("Hé"));
    EXPECT_EQ(field->text(), "Hé");
    // y is typed, the return key asks shouldReturn and ends editing, and "lost" is dropped, yet
    // the call still returns true.
    ASSERT_TRUE(Keyboard::typeText("y\nlost"));
    EXPECT_EQ(field->text(), "Héy") << "the return key types nothing, and the rest has nowhere to go";
    EXPECT_FALSE(isFirstResponder(field.get()));
    EXPECT_FALSE(Keyboard::isShown());
    // The delegate's begin comes before the target's EditingDidBegin; at the end the on-exit
    // action comes before EditingDidEnd, and didEnd is last.
    const std::vector<std::string> expected = {
        "didBegin 1",
        "EditingDidBegin 1",
        "EditingChanged H",
        "EditingChanged Hé",
        "EditingChanged Héy",
        "shouldReturn 1",
        "EditingDidEndOnExit 1",
        "EditingDidEnd 1",
        "didEnd 1",
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_FALSE(Keyboard::typeText("x")) << "no field is editing";
}

TEST_F(TextFields, ATapOnAnotherFieldEndsTheFirstAndALiftOutsideStartsNothing)
{
    runtime::AutoreleasePool pool;
    Ref<Object> listener = makeListener();
    Ref<TextField> first = addField(1, 40, listener.get()), second = addField(2, 100, listener.get());
    tap({ 60, 55 });
    // Only what follows the first tap is checked.
    g_log.clear();
    // The second field spans y 100 to 130; this finger starts on it, moves to y 300 and lifts
    // there, so editing stays with the first.
    Application::shared().sendTouch(TouchPhase::Began, { 60, 115 });
    Application::shared().sendTouch(TouchPhase::Moved, { 60, 300 });
    Application::shared().sendTouch(TouchPhase::Ended, { 60, 300 });
    EXPECT_TRUE(isFirstResponder(first.get())) << "the finger left the second field before the lift";
    tap({ 60, 115 });
    EXPECT_TRUE(isFirstResponder(second.get()));
    EXPECT_TRUE(Keyboard::isShown());
    // The first field's end events come before the second's begin events.
    const std::vector<std::string> expected = { "EditingDidEnd 1", "didEnd 1", "didBegin 2", "EditingDidBegin 2" };
    EXPECT_EQ(g_log, expected);
    // Ends editing before TearDown.
    resignFirstResponder(second.get());
}

TEST_F(TextFields, WithoutDelegateOrTargetsReturnStillEndsEditing)
{
    runtime::AutoreleasePool pool;
    Ref<TextField> field = addField(1, 40, nullptr);
    // The delegate is a plain NSObject, so return must end editing without any answer from
    // shouldReturn.
    Ref<Object> deaf = runtime::alloc(runtime::lookUpClass("NSObject"));
    runtime::send<void>(field.get(), kSetDelegate, deaf.get()); // answers none of the messages
    tap({ 60, 55 });
    ASSERT_TRUE(Keyboard::typeText("ok\n"));
    EXPECT_EQ(field->text(), "ok");
    EXPECT_FALSE(isFirstResponder(field.get()));
    // Drops the test's only reference, after which the field's delegate must read null.
    deaf = nullptr;
    EXPECT_EQ(field->delegate(), nullptr) << "the delegate is weak";
}

TEST_F(TextFields, AFieldTakenOffTheScreenWhileEditingEndsItsEditing)
{
    runtime::AutoreleasePool pool;
    Ref<Object> listener = makeListener();
    Ref<TextField> field = addField(1, 40, listener.get());
    tap({ 60, 55 });
    g_log.clear();
    // The removal is followed by a layout pass before the checks; the log must then hold just the
    // two end events.
    field->removeFromSuperview();
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(firstResponder(), nullptr);
    EXPECT_FALSE(Keyboard::isShown());
    const std::vector<std::string> expected = { "EditingDidEnd 1", "didEnd 1" };
    EXPECT_EQ(g_log, expected) << "a page popped while a field is edited still hears the end";
}

struct DeleteCase {
    const char* what;
    std::string text, after;
    std::size_t changes;
};

// deleteBackward removes the last UTF-8 character, not the last byte: "日本" is six bytes and loses
// three, and "café" loses the two bytes of é.
TEST_F(TextFields, DeleteTakesAWholeCharacter)
{
    runtime::AutoreleasePool pool;
    Ref<Object> listener = makeListener();
    // An empty text gives nothing to delete and no EditingChanged; each other case logs exactly
    // one change.
    const DeleteCase cases[] = {
        { "empty: nothing, and no change reported", "", "", 0 },
        { "ASCII", "abc", "ab", 1 },
        { "two bytes", "café", "caf", 1 },
        { "three bytes", "日本", "日", 1 },
        { "the only character", "é", "", 1 },
    };
    for (const DeleteCase& c : cases) {
        // A fresh field per case, removed at the end, so fields never stack.
        Ref<TextField> field = addField(1, 40, listener.get());
        field->setText(c.text);
        g_log.clear();
        field->deleteBackward();
        EXPECT_EQ(field->text(), c.after) << c.what;
        EXPECT_EQ(g_log.size(), c.changes) << c.what;
        field->removeFromSuperview();
    }
}

struct PlacementCase {
    const char* what;
    std::int32_t alignment;
    std::string text, placeholder;
    bool editing;
    Float textLeft, caretLeft;
};

// With the estimate (0.55 of the point size a character): 10 points make 5.5 a character, so
// "abcd" is 22 wide in the 100-point field and 30 characters are 165.
TEST_F(TextFields, TextAndCaretAreWhereTheAlignmentPutsThem)
{
    runtime::AutoreleasePool pool;
    // An empty measure, so the estimate described above sets the widths.
    setTextMeasure({});
    const std::string longText(30, 'x');
    // Worked: centred "abcd" starts at (100 - 22) / 2 = 39 with the caret after it at 61;
    // right-aligned it starts at 78, and the caret, which would be at 100, is held at 98. The
    // ten-letter placeholder is 55 wide, so it starts at (100 - 55) / 2 = 22.5 while the caret
    // sits at the middle, 50. Too long while editing, the 165-point text ends where the caret
    // starts.
    const PlacementCase cases[] = {
        { "left", 0, "abcd", "", true, 0, 22 },
        { "centre", 1, "abcd", "", true, 39, 61 },
        { "right: the caret kept inside", 2, "abcd", "", true, 78, 98 },
        { "empty and centred: the caret in the middle, the placeholder around it", 1, "", "abcdefghij", true, 22.5f, 50 },
        { "too long while editing: its end shows", 0, longText, "", true, 100 - kCaretWidth - 165, 100 - kCaretWidth },
        { "too long, not editing: its start shows", 0, longText, "", false, 0, 98 },
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TextField> field = addField(1, 40, nullptr);
        // addField makes the frame 200 wide; these bounds make the field 100 wide, as the numbers
        // assume.
        field->setBounds(makeRect(0, 0, 100, 30));
        field->setFont(Font::make("Any", 10).get());
        field->setTextAlignment(c.alignment);
        field->setText(c.text);
        field->setPlaceholder(c.placeholder);
        if (c.editing) {
            ASSERT_TRUE(becomeFirstResponder(field.get()));
        }
        EXPECT_FLOAT_EQ(field->textLeft(), c.textLeft);
        const Rect caret = field->caretRect();
        EXPECT_FLOAT_EQ(caret.origin.x, c.caretLeft);
        EXPECT_EQ(caret.size.height, 13) << "the font's leading";
        // The caret is centred in the 30-point height: (30 - 13) / 2 = 8.5.
        EXPECT_FLOAT_EQ(caret.origin.y, (30 - 13) / 2.0f);
        // Ending editing before removal keeps each case's field from still editing when the next
        // case starts.
        resignFirstResponder(field.get());
        field->removeFromSuperview();
    }
}

} // namespace
