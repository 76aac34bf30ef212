/*
 * Provides a compose sheet for a small fixed set of social services and registers it with the
 * runtime as a UIViewController subclass. A program checks availability against the account list
 * the host sets, makes a sheet through the class method, sets its text before the view loads, and
 * presents it. loadView builds a coloured compose bar and a text area from the service table. Each
 * bar button calls finish once: it tells the process-wide listener, then runs the completion
 * handler or dismisses the sheet itself.
 */
#include "platform/services/social/Social.h"
#include "platform/services/ComposeBar.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>

namespace services {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using uikit::Color;
using uikit::Float;

namespace {

struct Selectors {
    Sel init { "init" };
    Sel cancel { "_cancelPost:" }, post { "_post:" };
    Sel dismiss { "dismissViewControllerAnimated:completion:" };
};
// Built once on first use and shared by every sheet.
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

struct Shared {
    std::vector<std::string> accounts;
    SocialListener listener;
};
Shared& shared()
{
    // Never freed, so it stays usable even during static destruction.
    static Shared* s = new Shared; // lives as long as the process
    return *s;
}

// Unchecked cast; the registered methods only receive instances of the class built in
// composeClass.
SocialComposeViewController* C(Object* o) { return static_cast<SocialComposeViewController*>(o); }

struct Service {
    const char* type;
    const char* title;
    float red, green, blue; // the bar's colour
};
// The only service types make and isAvailable accept; the three floats are red, green and blue
// from 0 to 1.
constexpr Service kServices[] = {
    { SLServiceTypeFacebook, "Facebook", 0.23f, 0.35f, 0.6f },
    { SLServiceTypeTwitter, "Twitter", 0.25f, 0.6f, 0.88f },
};
const Service* service(const std::string& type)
{
    for (const Service& s : kServices)
        if (type == s.type)
            return &s;
    return nullptr;
}

// Registered on the first call and cached; later calls return the same class.
runtime::Class* sheetViewClass()
{
    static runtime::Class* cls = registerSheetViewClass(kSocialSheetViewClass);
    return cls;
}
runtime::Class* composeClass();

// Both conditions are needed. With accounts set to {"twitter"}, "twitter" answers yes and
// "facebook" answers no, and an unknown type listed in accounts still answers no.
bool isAvailable(Object*, Sel, std::string type)
{
    const std::vector<std::string>& accounts = shared().accounts;
    return service(type) && std::find(accounts.begin(), accounts.end(), type) != accounts.end();
}

Object* composeForService(Object*, Sel, std::string type)
{
    Ref<SocialComposeViewController> made = SocialComposeViewController::make(type);
    // leak hands the one owning reference to the autorelease pool, so the caller gets an
    // autoreleased sheet.
    return made ? runtime::autorelease(made.leak()) : nullptr;
}

std::string serviceType(Object* o, Sel) { return C(o)->m_service; }
bool setInitialText(Object* o, Sel, std::string text)
{
    // Once loadView has set a view, the text is already in the label, so later text is refused.
    if (C(o)->m_view)
        return false; // as on the phone: only before the sheet is shown
    C(o)->m_text = std::move(text);
    return true;
}
std::string text(Object* o, Sel) { return C(o)->m_text; }
void setCompletionHandler(Object* o, Sel, SLComposeViewControllerCompletionHandler handler) { C(o)->m_handler = std::move(handler); }

void cancelTapped(Object* o, Sel, Object*) { C(o)->finish(false); }
void postTapped(Object* o, Sel, Object*) { C(o)->finish(true); }

// Tells the listener each time the view is about to appear, so a sheet presented twice is reported
// twice.
void willAppear(Object* o, Sel, bool)
{
    if (shared().listener.shown)
        shared().listener.shown(C(o)->m_service);
}

//   +--------------------------------------------+
//   |            (under the status bar)          |  kComposeBarTop
//   | [Cancel]          Twitter           [Post] |  kComposeBarHeight, the service's colour
//   +--------------------------------------------+
//   | +----------------------------------------+ |  kMargin
//   | | the text                               | |  the text area, kTextHeight
//   | +----------------------------------------+ |
//   |              (the sheet's grey)            |
void loadView(Object* o, Sel)
{
    // On a 320-point-wide screen, the text area spans x 10 to 310, and the label inside it is 284
    // wide at (8, 8).
    constexpr Float kMargin = 10, kTextHeight = 150;
    SocialComposeViewController* self = C(o);
    // Non-null for sheets built by make, which refuses unknown services.
    const Service* s = service(self->m_service);
    quartz::Rect screen = uikit::Screen::main()->bounds();
    const Float width = screen.size.width;
    Ref<uikit::View> sheet = uikit::View::make(sheetViewClass()->name(), screen);
    sheet->setBackgroundColor(Color::white(0.9f, 1).get());
    // The bar takes the service's colour plus two darker shades at 80% and 60% of each channel.
    addComposeBar(sheet.get(), o, sels().cancel, sels().post, s->title, "Post",
        { Color::make(s->red, s->green, s->blue, 1), Color::make(s->red * 0.8f, s->green * 0.8f, s->blue * 0.8f, 1),
            Color::make(s->red * 0.6f, s->green * 0.6f, s->blue * 0.6f, 1) });
    const Float top = kComposeBarTop + kComposeBarHeight + kMargin;
    Ref<uikit::View> area = uikit::View::make(quartz::makeRect(kMargin, top, width - 2 * kMargin, kTextHeight));
    area->setBackgroundColor(Color::whiteColor());
    sheet->addSubview(area.get());
    Ref<uikit::Label> label = uikit::Label::make(quartz::makeRect(8, 8, width - 2 * kMargin - 16, 24));
    label->setText(self->m_text);
    label->setFont(uikit::Font::systemFont(15).get());
    label->setTextColor(Color::white(0.1f, 1).get());
    label->setBackgroundColor(Color::clearColor());
    // The label takes no touches, so taps fall through to the area beneath it.
    label->setUserInteractionEnabled(false);
    area->addSubview(label.get());
    self->setView(sheet.get());
}

runtime::Class* composeClass()
{
    // Registers once; UIViewController and the sheet view class are made to exist first so the
    // superclass and view class can be found.
    static runtime::Class* cls = [] {
        uikit::viewControllerClass();
        sheetViewClass();
        return runtime::ClassBuilder("SLComposeViewController", "UIViewController")
            .instancesOf<SocialComposeViewController>()
            .classMethod("isAvailableForServiceType:", &isAvailable)
            .classMethod("composeViewControllerForServiceType:", &composeForService)
            .method("serviceType", &serviceType)
            .method("setInitialText:", &setInitialText)
            .method("text", &text)
            .method("setCompletionHandler:", &setCompletionHandler)
            .method("loadView", &loadView)
            .method("viewWillAppear:", &willAppear)
            .method("_cancelPost:", &cancelTapped)
            .method("_post:", &postTapped)
            .registerClass();
    }();
    return cls;
}

// Registers the class during static initialisation, before any program looks it up by name.
[[maybe_unused]] const bool g_registered = composeClass() != nullptr;

} // namespace

SocialComposeViewController::~SocialComposeViewController() = default;

Ref<SocialComposeViewController> SocialComposeViewController::make(const std::string& serviceType)
{
    // Returns before allocating anything for a service missing from kServices.
    if (!service(serviceType))
        return nullptr;
    Ref<Object> fresh = runtime::alloc(composeClass());
    Ref<SocialComposeViewController> made(C(runtime::send<Object*>(fresh.get(), sels().init)));
    if (made)
        made->m_service = serviceType;
    return made;
}

void SocialComposeViewController::finish(bool post)
{
    if (m_finished)
        return;
    // Set before calling out, so a second tap or a handler that triggers finish again returns at
    // the check above.
    m_finished = true;
    Ref<SocialComposeViewController> protect(this); // the handler may release the sheet's last owner
    // The listener hears of the outcome before the handler runs.
    if (shared().listener.finished)
        shared().listener.finished(m_service, post);
    if (m_handler) {
        // Moved out first: the handler may drop what owns this sheet, or set another handler.
        SLComposeViewControllerCompletionHandler handler = std::move(m_handler);
        // A moved-from std::function's state is unspecified, so it is cleared explicitly.
        m_handler = nullptr;
        handler(post ? SLComposeViewControllerResult::Done : SLComposeViewControllerResult::Cancelled);
    } else {
        // With no handler, the sheet asks to be dismissed animated, with an empty completion.
        runtime::send<void>(this, sels().dismiss, true, uikit::Completion {});
    }
}

std::string socialServiceTitle(const std::string& serviceType)
{
    const Service* s = service(serviceType);
    return s ? s->title : "";
}

// Replaces the whole list; an empty list makes every service unavailable.
void setSocialAccounts(std::vector<std::string> serviceTypes) { shared().accounts = std::move(serviceTypes); }
std::vector<std::string> socialAccounts() { return shared().accounts; }
void setSocialListener(SocialListener l) { shared().listener = std::move(l); }

} // namespace services
