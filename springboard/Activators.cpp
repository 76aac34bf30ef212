#include "springboard/Activators.h"
#include "core/HardwareServices.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/LockedActionGate.h"
#include "lockview/OmbrelView.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/GestureRecognizer.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include <array>
#include <climits>
#include <string_view>

namespace ombrel {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

struct Gesture {
    const char* key;
    const char* recogniser;
    const char* handler;
    std::uint32_t direction; // swipes only
};

constexpr std::array<Gesture, 6> kGestures { {
    { "kActivatorTap", "UITapGestureRecognizer", "awayTap:", 0 },
    { "kActivatorLongHold", "UILongPressGestureRecognizer", "awayLongPress:", 0 },
    { "kActivatorSlideRight", "UISwipeGestureRecognizer", "awaySwipeRight:", uikit::UISwipeGestureRecognizerDirectionRight },
    { "kActivatorSlideLeft", "UISwipeGestureRecognizer", "awaySwipeLeft:", uikit::UISwipeGestureRecognizerDirectionLeft },
    { "kActivatorSlideDown", "UISwipeGestureRecognizer", "awaySwipeDown:", uikit::UISwipeGestureRecognizerDirectionDown },
    { "kActivatorSlideUp", "UISwipeGestureRecognizer", "awaySwipeUp:", uikit::UISwipeGestureRecognizerDirectionUp },
} };

struct Selectors {
    Sel activatorExists { "activatorExists:" }, activatorActionForKey { "activatorActionForKey:" };
    Sel activateWidget { "activateWidget:" }, addGestureRecognizer { "addGestureRecognizer:" };
    Sel setDirection { "setDirection:" }, setNumberOfTapsRequired { "setNumberOfTapsRequired:" };
    Sel activatorTorchToggle { "activatorTorchToggle" };
};

const Selectors& sels()
{
    static const Selectors s;
    return s;
}

bool belowSix() { return processState().systemVersion < 6.0; }

bool activatorExists(Object*, Sel, std::string code)
{
    if (code != "1" && code != "3" && code != "4" && code != "5")
        return true;
    bool exists = true;
    for (const Ref<Object>& device : services::videoDevices())
        if (!services::hasFlash(device.get()) && code == "1")
            exists = false;
    if (belowSix() && code != "1")
        return false;
    return exists;
}

void setupActivators(Object* self, Sel, Object* view)
{
    if (!view)
        return;
    foundation::Value settings = loadSettings();
    const bool doubleTap = settingBool(settings, "kActivatorDoubleTap");
    for (const Gesture& g : kGestures) {
        // A code of another kind (a number written by hand) is no "0": it stays bound and reads as
        // a position when it fires.
        const foundation::Value* stored = settings.find(g.key);
        if (stored && stored->asString() && *stored->asString() == "0")
            continue;
        const std::string code = settingString(settings, g.key);
        if (!runtime::send<bool>(self, sels().activatorExists, code)) {
            // Written back so the settings pane shows the gesture unbound from now on.
            settings.set(g.key, foundation::Value::string("0"));
            writeSettings(settings);
            continue;
        }
        Ref<uikit::GestureRecognizer> recogniser = uikit::GestureRecognizer::make(g.recogniser, self, Sel(g.handler));
        // The thumb may rest over the header (a high track margin): a finger dragging it must keep
        // its touch, so a swipe recognised on the way does not cancel it (and runs nothing, below).
        if (recogniser)
            recogniser->cancelsTouchesInView = false;
        if (g.direction)
            runtime::send(recogniser.get(), sels().setDirection, g.direction);
        if (std::string_view(g.key) == "kActivatorTap" && doubleTap)
            runtime::send(recogniser.get(), sels().setNumberOfTapsRequired, std::uint32_t(2));
        runtime::send(view, sels().addGestureRecognizer, static_cast<Object*>(recogniser.get()));
    }
}

void act(Object* self, const char* key) { runtime::send(self, sels().activatorActionForKey, std::string(key)); }

void awayTap(Object* self, Sel, Object*) { act(self, "kActivatorTap"); }
void awaySwipeRight(Object* self, Sel, Object*) { act(self, "kActivatorSlideRight"); }
void awaySwipeLeft(Object* self, Sel, Object*) { act(self, "kActivatorSlideLeft"); }
void awaySwipeDown(Object* self, Sel, Object*) { act(self, "kActivatorSlideDown"); }
void awaySwipeUp(Object* self, Sel, Object*) { act(self, "kActivatorSlideUp"); }

void awayLongPress(Object* self, Sel, Object* recogniser)
{
    // One hold acts once, as soon as it is recognised; its later changes and its end do nothing.
    static const Sel state("state");
    if (runtime::send<std::int32_t>(recogniser, state) == std::int32_t(uikit::GestureState::Began))
        act(self, "kActivatorLongHold");
}

void activatorActionForKey(Object* self, Sel, std::string key)
{
    if (services::isShowingMediaControls())
        return;
    // A finger holding the thumb is unlocking, not asking for a quick action.
    if (OmbrelView* view = currentLockView(); view && view->isTracking)
        return;
    const foundation::Value settings = loadSettings();
    const foundation::Value* code = settings.find(key);
    const std::int64_t position = code ? code->integerValue() : 0;
    // Positions past a 32-bit integer name no entry either way.
    const std::int32_t index = position < 1 || position > INT32_MAX ? -1 : std::int32_t(position - 1);
    runtime::send(self, sels().activateWidget, index);
}

// The widget list: "enabled" of kWidgets in the lock view's settings, strings only, in order.
std::vector<std::string> widgetList()
{
    std::vector<std::string> list;
    OmbrelView* view = currentLockView();
    const foundation::Value* widgets = view ? view->ombrelSettings.find("kWidgets") : nullptr;
    const foundation::Value* enabled = widgets ? widgets->find("enabled") : nullptr;
    if (!enabled || !enabled->asArray())
        return list;
    for (const foundation::Value& entry : *enabled->asArray()) {
        // An entry that is not a string names no widget, but keeps its place in the count.
        std::string code = entry.asString() ? *entry.asString() : std::string();
        if (belowSix() && (code == "fb" || code == "tweet" || code == "dnd"))
            continue;
        list.push_back(std::move(code));
    }
    return list;
}

void activateWidget(Object* self, Sel, std::int32_t position)
{
    const std::vector<std::string> list = widgetList();
    if (position < 0 || std::size_t(position) >= list.size())
        return;
    const std::string& code = list[std::size_t(position)];
    // The stock lock view stays for as long as a held action may wait (the lock screen's life).
    runtime::WeakRef<Object> weakSelf(self);
    if (code == "torch") {
        runLockedAction(code, [weakSelf] {
            // One toggle switches every camera with a flash, so it is sent once whatever their
            // number: once per camera, two flashes came on and went straight off again.
            for (const Ref<Object>& device : services::videoDevices())
                if (services::hasFlash(device.get())) {
                    runtime::send(weakSelf.get(), sels().activatorTorchToggle);
                    return;
                }
        });
        return;
    }
    static const struct {
        const char* code;
        const char* action;
        bool sixOnly;
    } kActions[] = {
        { "brightness", "activatorBrightness", false },
        { "note", "presentNoteInView", false },
        { "fb", "activatorFacebook", true },
        { "tweet", "activatorTweet", true },
        { "dnd", "activatorDoNotDisturb", true },
        { "airplane", "activatorAirplaneMode", false },
        { "wifi", "activatorWifi", false },
        { "bluetooth", "activatorBluetooth", false },
        { "respring", "activatorRespring", false },
    };
    for (const auto& a : kActions)
        if (code == a.code) {
            if (!(a.sixOnly && belowSix()))
                runLockedAction(code, [weakSelf, action = Sel(a.action)] { runtime::send(weakSelf.get(), action); });
            return;
        }
}

} // namespace

std::vector<HookEntry> activatorHooks()
{
    return {
        add("SBAwayView", "activatorExists:", &activatorExists),
        add("SBAwayView", stockLockViewSelectors().setupActivators.name().c_str(), &setupActivators),
        add("SBAwayView", "awayTap:", &awayTap),
        add("SBAwayView", "awayLongPress:", &awayLongPress),
        add("SBAwayView", "awaySwipeRight:", &awaySwipeRight),
        add("SBAwayView", "awaySwipeLeft:", &awaySwipeLeft),
        add("SBAwayView", "awaySwipeDown:", &awaySwipeDown),
        add("SBAwayView", "awaySwipeUp:", &awaySwipeUp),
    };
}

std::vector<HookEntry> activatorDispatchHooks()
{
    return {
        add("SBAwayView", "activatorActionForKey:", &activatorActionForKey),
        add("SBAwayView", "activateWidget:", &activateWidget),
    };
}

} // namespace ombrel
