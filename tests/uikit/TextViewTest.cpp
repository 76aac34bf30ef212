// Text views, the first responder and the keyboard: typing goes where the keyboard is, the keyboard
// comes and goes with a view that takes text, a view that refuses lets the current one keep it,
// and the text wraps and scrolls so the end stays in view.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/Responder.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/Window.h"
#include <gtest/gtest.h>

using namespace uikit;
using runtime::Ref;

namespace {

// Each test gets a fresh key window covering the main screen. TearDown hides it and then runs a
// layout pass, because the test below shows a layout pass is when a first responder that left its
// window gets dropped.
struct Responders : ::testing::Test {
    void SetUp() override
    {
        window = Window::make(Screen::main()->bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window->setHidden(true);
        Application::shared().layoutIfNeeded();
    }
    Ref<TextView> addTextView()
    {
        // The 100-point height matters: the scroll test expects the final offset to be the content
        // height minus 100.
        Ref<TextView> v = TextView::make(quartz::makeRect(0, 0, 200, 100));
        window->addSubview(v.get());
        return v;
    }
    Ref<Window> window;
};

TEST_F(Responders, TheKeyboardShowsWhileATextViewHasItAndTypesIntoIt)
{
    runtime::AutoreleasePool pool;
    Ref<TextView> a = addTextView(), b = addTextView();
    // typeText reports false when no first responder holds the keyboard, and nothing is typed.
    EXPECT_FALSE(Keyboard::typeText("x")) << "no keyboard without a first responder";
    ASSERT_TRUE(becomeFirstResponder(a.get()));
    ASSERT_TRUE(Keyboard::isShown());
    const Rect screen = Screen::main()->bounds();
    // The keyboard window spans the screen's full width and sits flush with its bottom edge,
    // kKeyboardHeight tall.
    EXPECT_EQ(Keyboard::window()->frame(), quartz::makeRect(0, screen.size.height - kKeyboardHeight, screen.size.width, kKeyboardHeight));
    EXPECT_EQ(Application::shared().windows().back().get(), Keyboard::window()) << "in front of every window";
    EXPECT_TRUE(Keyboard::typeText("Café\nok"));
    EXPECT_EQ(a->text(), "Café\nok");
    // Moving first responder to b takes it from a. The "!" then goes only to b, while
    // deleteBackward sent straight to a still edits a. Two deletes drop "k" and "o", and "Café\n"
    // is left.
    ASSERT_TRUE(becomeFirstResponder(b.get()));
    EXPECT_FALSE(isFirstResponder(a.get()));
    Keyboard::typeText("!");
    a->deleteBackward();
    a->deleteBackward();
    EXPECT_EQ(a->text(), "Café\n");
    EXPECT_EQ(b->text(), "!");
    // Resigning the only first responder hides the keyboard.
    ASSERT_TRUE(resignFirstResponder(b.get()));
    EXPECT_FALSE(Keyboard::isShown());

    // A plain view cannot take the keyboard away; a view that leaves the window loses it.
    ASSERT_TRUE(becomeFirstResponder(a.get()));
    Ref<View> plain = View::make(quartz::makeRect(0, 0, 10, 10));
    window->addSubview(plain.get());
    EXPECT_FALSE(becomeFirstResponder(plain.get()));
    EXPECT_EQ(firstResponder(), a.get());
    a->removeFromSuperview();
    // Removal alone is not checked; a is expected to lose first responder, and the keyboard to
    // hide, only after this layout pass.
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(firstResponder(), nullptr);
    EXPECT_FALSE(Keyboard::isShown());
}

TEST_F(Responders, TypingKeepsTheEndInViewAndTheContentHoldsEveryLine)
{
    runtime::AutoreleasePool pool;
    Ref<TextView> v = addTextView();
    v->setFont(Font::make("Any", 10).get());
    const Float leading = v->font()->leading();
    ASSERT_EQ(leading, 13);
    becomeFirstResponder(v.get());
    Keyboard::typeText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    Application::shared().layoutIfNeeded();
    // Ten lines, because the text ends on "10" with no line feed after it.
    EXPECT_EQ(v->lines().size(), 10u);
    EXPECT_EQ(v->contentSize().height, kTextInset + 10 * leading + kTextInset);
    EXPECT_EQ(v->contentOffset().y, v->contentSize().height - 100);
    EXPECT_EQ(v->lineTop(2), kTextInset + 2 * leading);
    resignFirstResponder(v.get());
}

struct WrapCase {
    const char* name;
    std::string text;
    Float width;
    std::vector<std::string> lines;
};

// With the estimate (0.55 of the point size a character): 10 points make 5.5 a character.
TEST(TextLayout, WrapsAtSpacesThenInsideWordsKeepingEmptyLines)
{
    // An empty measure selects the estimate above, so widths are fixed. At 50 points, 50 / 5.5
    // allows 9 characters: "abc def " (8) ends at the last fitting space. At 33 points, 33 / 5.5
    // allows 6, so "abcdef". At width 0, each line still takes one character.
    setTextMeasure({});
    Ref<Font> font = Font::make("Any", 10);
    const WrapCase cases[] = {
        { "empty", "", 50, { "" } },
        { "fits", "abc def", 50, { "abc def" } },
        { "breaks after the last space that fits", "abc def ghi", 50, { "abc def ", "ghi" } },
        { "a word wider than the line", "abcdefghijklmnop", 33, { "abcdef", "ghijkl", "mnop" } },
        { "line feeds, empty lines kept", "a\n\nb\n", 50, { "a", "", "b", "" } },
        { "characters beyond ASCII count once", "ééééééééé", 50, { "ééééééééé" } },
        { "no room at all still moves on", "ab", 0, { "a", "b" } },
    };
    // The case name goes into the failure message, so a mismatch says which case failed.
    for (const WrapCase& c : cases)
        EXPECT_EQ(wrapText(c.text, *font, c.width), c.lines) << c.name;
}

} // namespace
