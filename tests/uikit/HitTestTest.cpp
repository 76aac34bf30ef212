// Hit-testing as the phone does it: front to back, skipping hidden, transparent and
// non-interactive views (with their subviews), front-most window first.
#include "platform/uikit/Application.h"
#include "platform/uikit/Window.h"
#include <gtest/gtest.h>
#include <functional>

using namespace uikit;
using runtime::Ref;
using quartz::makeRect;

namespace {

// window 320x480
//   back   (0,0,200,200)   tag 1
//     deep (50,50,50,50)   tag 11
//   front  (100,100,200,200) tag 2
struct Scene {
    // The window gets tag 100 so a hit on the window itself is told apart from no hit at all,
    // which the table writes as -1.
    Scene()
    {
        window = Window::make(makeRect(0, 0, 320, 480));
        window->setTag(100);
        back = View::make(makeRect(0, 0, 200, 200));
        back->setTag(1);
        deep = View::make(makeRect(50, 50, 50, 50));
        deep->setTag(11);
        front = View::make(makeRect(100, 100, 200, 200));
        front->setTag(2);
        window->addSubview(back);
        back->addSubview(deep);
        window->addSubview(front);
        // Shown without being made key, which is all hit-testing needs.
        window->setHidden(false);
    }
    // Hidden again so each case's window leaves the application before the next Scene is built.
    ~Scene() { window->setHidden(true); }
    Ref<Window> window;
    Ref<View> back, deep, front;
};

struct HitCase {
    const char* name;
    // Alters a freshly built scene before the point is tested; an empty lambda keeps the scene as
    // built.
    std::function<void(Scene&)> change;
    Point point;
    int expectedTag; // -1: nothing
};

TEST(HitTest, Table)
{
    // All points are in window coordinates: (60, 60) lies in deep (50 to 100 on both axes) and so
    // in back; (150, 150) lies in back and in front, and front was added later so is on top; (10,
    // 500) is past the 480-point height; deep moved to (250, 300) lies outside back's 200 x 200
    // bounds, so only the window is found there.
    const HitCase cases[] = {
        { "deepest wins", [](Scene&) {}, { 60, 60 }, 11 },
        { "front-most sibling wins", [](Scene&) {}, { 150, 150 }, 2 },
        { "behind the front one", [](Scene&) {}, { 20, 20 }, 1 },
        { "empty window area", [](Scene&) {}, { 10, 400 }, 100 },
        { "outside the window", [](Scene&) {}, { 10, 500 }, -1 },
        { "hidden window", [](Scene& s) { s.window->setHidden(true); }, { 60, 60 }, -1 },
        { "hidden view is skipped", [](Scene& s) { s.deep->setHidden(true); }, { 60, 60 }, 1 },
        { "alpha below 0.01 is skipped", [](Scene& s) { s.front->setAlpha(0.005f); }, { 150, 150 }, 1 },
        { "alpha 0.01 still hits", [](Scene& s) { s.front->setAlpha(0.01f); }, { 150, 150 }, 2 },
        { "interaction off skips the view", [](Scene& s) { s.front->setUserInteractionEnabled(false); }, { 150, 150 }, 1 },
        { "interaction off hides subviews too", [](Scene& s) { s.back->setUserInteractionEnabled(false); }, { 60, 60 }, 100 },
        { "subview outside its parent is not reached", [](Scene& s) { s.deep->setFrame(makeRect(250, 300, 20, 20)); }, { 255, 305 }, 100 },
        { "scaled to nothing", [](Scene& s) { s.front->setTransform(quartz::Transform3DMakeScale(0, 0, 0)); }, { 150, 150 }, 1 },
    };
    for (const HitCase& c : cases) {
        // A new scene per case, so one case's change never reaches the next.
        Scene s;
        c.change(s);
        View* hit = s.window->hitTest(c.point);
        // A null result becomes -1 so it compares against the table's "nothing".
        EXPECT_EQ(hit ? hit->tag() : -1, c.expectedTag) << c.name;
    }
}

TEST(HitTest, FrontMostWindowContainingThePoint)
{
    // Three windows at the same origin, the status bar one only 20 points high, so (10, 10) lies
    // in all three and (10, 100) in two.
    auto low = Window::make(makeRect(0, 0, 320, 480));
    auto alert = Window::make(makeRect(0, 0, 320, 480));
    auto bar = Window::make(makeRect(0, 0, 320, 20));
    alert->setWindowLevel(UIWindowLevelAlert);
    bar->setWindowLevel(UIWindowLevelStatusBar);
    alert->makeKeyAndVisible();
    bar->makeKeyAndVisible();
    // The list is ordered by level, not by showing order: low, bar, alert; the key window is the
    // last one made key, whatever its level.
    low->makeKeyAndVisible(); // shown last, but the lowest level

    Application& app = Application::shared();
    ASSERT_EQ(app.windows().size(), 3u);
    EXPECT_EQ(app.windows()[0].get(), low.get());
    EXPECT_EQ(app.windows()[1].get(), bar.get());
    EXPECT_EQ(app.windows()[2].get(), alert.get());
    // The point lies in all three windows, and the highest level wins.
    EXPECT_EQ(app.windowAt({ 10, 10 }), alert.get());
    EXPECT_EQ(app.keyWindow(), low.get());

    // Hiding takes the window out of the list, so two remain; (10, 100) is below the bar's 20
    // points, so only low holds it.
    alert->setHidden(true);
    EXPECT_EQ(app.windowAt({ 10, 10 }), bar.get());
    EXPECT_EQ(app.windowAt({ 10, 100 }), low.get());
    EXPECT_EQ(app.windows().size(), 2u);
    // A window that takes no touches (the status bar's) lets them through to the one below.
    bar->setUserInteractionEnabled(false);
    EXPECT_EQ(app.windowAt({ 10, 10 }), low.get());
    // Both are hidden so the application holds none of these windows for later tests.
    low->setHidden(true);
    bar->setHidden(true);
}

} // namespace
