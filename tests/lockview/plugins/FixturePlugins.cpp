// The executable of the test plug-in bundles: one class per way a plug-in can behave. Each bundle
// the tests install names one of them as its principal class.
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/View.h"
#include <stdexcept>

namespace {

using runtime::Object;
using runtime::Sel;

// A panel 220 points wide below the status bar, as the delivered plug-ins make theirs.
Object* initPanel(Object* self, Sel)
{
    static const Sel initWithFrame("initWithFrame:");
    quartz::Rect screen = uikit::Screen::main()->bounds();
    // The frame starts at y 20 and is the screen height minus 20 tall, so it ends at the bottom
    // edge: on a 480-point screen the panel is 220 by 460. The superclass lookup is relative to
    // the instance's own class.
    Object* made = runtime::sendSuper<Object*>(runtime::classOf(self), self, initWithFrame, quartz::makeRect(0, 20, 220, screen.size.height - 20));
    // Only an object the view initialiser actually made is coloured and announced. The
    // notification is posted once per made panel, so tests can count instances built.
    if (made) {
        // White level 0 at alpha 0.9.
        static_cast<uikit::View*>(made)->setBackgroundColor(uikit::Color::white(0, 0.9f).get());
        foundation::NotificationCenter::defaultCenter().post("fixturePluginMade");
    }
    return made;
}
// A failed init that returns nothing without ever calling the view's initialiser.
Object* initNothing(Object*, Sel) { return nullptr; }
// Half made, then failing: the host is left with an instance to release and a bundle to unload.
Object* initThrowing(Object* self, Sel cmd)
{
    // initPanel runs to the end, including the notification, before the throw. A test therefore
    // sees one made panel and then a C++ exception.
    initPanel(self, cmd);
    throw std::runtime_error("the panel cannot start");
}
Object* initRaising(Object* self, Sel cmd)
{
    // Same as above, but the failure is the platform's own exception type with a name, not a
    // standard C++ one.
    initPanel(self, cmd);
    throw foundation::Exception("NSInternalInconsistencyException", "the panel cannot start");
}
std::string throwingIdentifier(Object*, Sel) { throw std::logic_error("no identity"); }

// FixturePanel, FixtureTwin and the failing-init classes all answer this identifier, so installing
// more than one gives a duplicate identifier.
std::string panelIdentifier(Object*, Sel) { return "com.example.panel"; }
std::string panelName(Object*, Sel) { return "Panel"; }
std::string twinName(Object*, Sel) { return "Twin"; }
// Shared by FixtureNameless, which has no name method at all, and FixtureEmptyName, which answers
// an empty one.
std::string namelessIdentifier(Object*, Sel) { return "com.example.nameless"; }
std::string emptyText(Object*, Sel) { return ""; }
std::string plainIdentifier(Object*, Sel) { return "com.example.plain"; }
std::string plainName(Object*, Sel) { return "Plain"; }
std::string settingsIdentifier(Object*, Sel) { return "com.example.settings"; }
std::string settingsName(Object*, Sel) { return "With settings"; }
std::string notAViewIdentifier(Object*, Sel) { return "com.example.notaview"; }
// A default-constructed Value stands for no settings.
foundation::Value noSettings(Object*, Sel) { return {}; }
foundation::Value someSettings(Object*, Sel) { return foundation::Value::dictionary({ { "volume", foundation::Value::integer(3) } }); }
// Used as the answers to matchUserTheme and shouldUseSettings.
bool yes(Object*, Sel) { return true; }
bool no(Object*, Sel) { return false; }

// "FixturePanelBase" is the view class the panels derive from, so that their own "init" can reach
// the view's initialiser above them.
void registerPanel(const char* name, std::string (*identifier)(Object*, Sel), std::string (*title)(Object*, Sel), bool (*matchUserTheme)(Object*, Sel))
{
    runtime::ClassBuilder builder(name, "FixturePanelBase");
    // Every panel registered here gets initPanel, a "settings" method answering noSettings, and
    // the given theme answer.
    builder.instancesOf<uikit::View>().method("init", &initPanel).method("identifier", identifier).method("settings", &noSettings)
        .method("matchUserTheme", matchUserTheme);
    // With a null title the class gets no "name" method, rather than one that answers empty.
    if (title)
        builder.method("name", title);
    builder.registerClass();
}

// Runs at static initialisation, when this executable loads. FixturePanelBase must be registered
// first because every panel names it as its superclass. The flag itself is never read.
[[maybe_unused]] const bool g_registered = [] {
    runtime::ClassBuilder("FixturePanelBase", "UIView").instancesOf<uikit::View>().registerClass();
    registerPanel("FixturePanel", &panelIdentifier, &panelName, &yes);
    registerPanel("FixtureTwin", &panelIdentifier, &twinName, &yes);
    registerPanel("FixtureNameless", &namelessIdentifier, nullptr, &yes);
    registerPanel("FixtureEmptyName", &namelessIdentifier, &emptyText, &yes);
    registerPanel("FixturePlain", &plainIdentifier, &plainName, &no);
    // Built by hand because it alone adds shouldUseSettings and answers a non-empty settings
    // dictionary, volume 3.
    runtime::ClassBuilder("FixtureWithSettings", "FixturePanelBase")
        .instancesOf<uikit::View>()
        .method("init", &initPanel)
        .method("identifier", &settingsIdentifier)
        .method("name", &settingsName)
        .method("settings", &someSettings)
        .method("shouldUseSettings", &yes)
        .method("matchUserTheme", &yes)
        .registerClass();
    // This class and the three below it have no settings or matchUserTheme methods, unlike the
    // classes that registerPanel builds.
    runtime::ClassBuilder("FixtureNilInit", "FixturePanelBase").instancesOf<uikit::View>().method("init", &initNothing)
        .method("identifier", &panelIdentifier).method("name", &panelName).registerClass();
    runtime::ClassBuilder("FixtureThrowingInit", "FixturePanelBase").instancesOf<uikit::View>().method("init", &initThrowing)
        .method("identifier", &panelIdentifier).method("name", &panelName).registerClass();
    runtime::ClassBuilder("FixtureRaisingInit", "FixturePanelBase").instancesOf<uikit::View>().method("init", &initRaising)
        .method("identifier", &panelIdentifier).method("name", &panelName).registerClass();
    runtime::ClassBuilder("FixtureThrowingIdentifier", "FixturePanelBase").instancesOf<uikit::View>().method("init", &initPanel)
        .method("identifier", &throwingIdentifier).method("name", &panelName).registerClass();
    // Derives from NSObject and keeps NSObject's init, so it answers identifier and name but is
    // not a view.
    runtime::ClassBuilder("FixtureNotAView", "NSObject").instancesOf<Object>().method("identifier", &notAViewIdentifier)
        .method("name", &panelName).registerClass();
    return true;
}();

} // namespace
