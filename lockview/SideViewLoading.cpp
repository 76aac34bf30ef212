// The side views: every plug-in contributes its settings at each lock-view set-up, then the plug-in
// chosen for each side is made, parked just outside its screen edge, tinted with the theme colour
// when asked, and put into the lock window beneath the lock view.
#include "core/PluginScan.h"
#include "core/SystemSelectors.h"
#include "lockview/OmbrelView.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "settings/ThemeColor.h"
#include <algorithm>

namespace ombrel {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// A side panel is never more transparent than this, whatever the date header's alpha.
constexpr double kSideViewMinimumAlpha = 0.8;

OmbrelView* self_(Object* o) { return static_cast<OmbrelView*>(o); }

// The plug-in's answer to a text operation, asked only when it answers it; empty otherwise.
std::string askText(Object* plugin, Sel sel)
{
    return runtime::respondsToSelector(plugin, sel) ? runtime::send<std::string>(plugin, sel) : std::string();
}

bool isView(Object* o)
{
    static runtime::Class* viewClass = runtime::lookUpClass("UIView");
    return runtime::isKindOfClass(o, viewClass);
}

void setSideViewSettingsImp(Object* self, Sel) { self_(self)->setSideViewSettings(); }
void setupSideViewsImp(Object* self, Sel) { self_(self)->setupSideViews(); }
Object* loadSideViewWithIdentifierImp(Object* self, Sel, std::string identifier)
{
    // The caller owns the answer: handed over with one reference.
    return self_(self)->loadSideViewWithIdentifier(identifier).leak();
}
Object* createLeftSideViewImp(Object* self, Sel) { return self_(self)->createSideView(SideViewEdge::Left).leak(); }
Object* createRightSideViewImp(Object* self, Sel) { return self_(self)->createSideView(SideViewEdge::Right).leak(); }

} // namespace

void OmbrelView::setSideViewSettings()
{
    const PluginSelectors& plugin = pluginSelectors();
    bool changed = false;
    scanPlugins([&](Object* instance) {
        // Both asked only when answered; a missing answer reads as empty, and an empty one
        // leaves the plug-in out.
        std::string identifier = askText(instance, plugin.identifier);
        std::string name = askText(instance, plugin.name);
        if (identifier.empty() || name.empty())
            return ScanAnswer::Next;
        Value settings = runtime::send<Value>(instance, plugin.settings);
        bool uses = runtime::respondsToSelector(instance, plugin.shouldUseSettings) && runtime::send<bool>(instance, plugin.shouldUseSettings);
        if (uses && !settings.isNull()) {
            ombrelSettings.set(identifier, std::move(settings));
            changed = true;
        }
        return ScanAnswer::Next;
    });
    if (changed)
        writeSettings(ombrelSettings);
}

Ref<uikit::View> OmbrelView::loadSideViewWithIdentifier(const std::string& identifier)
{
    const PluginSelectors& plugin = pluginSelectors();
    Ref<Object> found = scanPlugins([&](Object* instance) {
        // Only a view can be a panel: any other principal class is passed over like a stranger.
        bool matches = askText(instance, plugin.identifier) == identifier && !identifier.empty() && isView(instance);
        return matches ? ScanAnswer::Keep : ScanAnswer::Next;
    });
    return Ref<uikit::View>(static_cast<uikit::View*>(found.get()));
}

Ref<uikit::View> OmbrelView::createSideView(SideViewEdge edge)
{
    bool left = edge == SideViewEdge::Left;
    const char* key = left ? "kLeftView" : "kRightView";
    Ref<uikit::View> view = loadSideViewWithIdentifier(settingString(ombrelSettings, key));
    if (!view) {
        // The chosen plug-in is gone: the choice is reset for good.
        (left ? isLeftViewEnabled : isRightViewEnabled) = false;
        ombrelSettings.set(key, Value::string("__NONE__"));
        writeSettings(ombrelSettings);
        return nullptr;
    }
    Rect f = view->frame();
    f.origin.x = left ? -f.size.width : frame().size.width;
    view->setFrame(f);
    if (runtime::send<bool>(view.get(), pluginSelectors().matchUserTheme) && settingBool(ombrelSettings, "kThemeSideBars")
        && settingBool(ombrelSettings, "kDateHeaderFlat")) {
        double alpha = std::max(settingReal(ombrelSettings, "kDateHeaderAlpha"), kSideViewMinimumAlpha);
        if (auto c = themeColor(ombrelSettings, "kDateHeaderTheme", alpha))
            view->setBackgroundColor(uikit::Color::make(Float(c->r), Float(c->g), Float(c->b), Float(c->a)).get());
    }
    if (auto* window = static_cast<uikit::View*>(omWindow.get()); window && isView(window))
        window->insertSubviewBelow(view.get(), trackSlider.get());
    return view;
}

void OmbrelView::setupSideViews()
{
    const LockViewSelectors& ops = lockViewSelectors();
    if (isRightViewEnabled) {
        Ref<Object> right = runtime::adoptRef(runtime::send<Object*>(this, ops.createRightSideView));
        runtime::send(this, ops.setRightSideView, right.get());
    }
    if (isLeftViewEnabled) {
        Ref<Object> left = runtime::adoptRef(runtime::send<Object*>(this, ops.createLeftSideView));
        runtime::send(this, ops.setLeftSideView, left.get());
    }
}

void OmbrelView::addSideViewLoadingMethods(runtime::ClassBuilder& builder)
{
    const LockViewSelectors& ops = lockViewSelectors();
    builder.method(ops.setSideViewSettings.name(), &setSideViewSettingsImp)
        .method(ops.setupSideViews.name(), &setupSideViewsImp)
        .method(ops.loadSideViewWithIdentifier.name(), &loadSideViewWithIdentifierImp)
        .method(ops.createLeftSideView.name(), &createLeftSideViewImp)
        .method(ops.createRightSideView.name(), &createRightSideViewImp);
}

} // namespace ombrel
