// Facebook and Twitter posts from the lock screen: the platform's compose sheet, presented by a
// plain controller whose view lies over the lock view, and the clean-up when the user is done.
//
//   no sheet --activatorFacebook/activatorTweet--> sheet shown --Post/Cancel--> clean-up --> no sheet
//                (account needed; dim timer stopped,        (Twitter: on the main queue, after
//                 responder guard set)                       the sheet has slid away; Facebook: at once)
//
// The references live in the process state, so the lock view's teardown can drop a sheet still up.
#include "widgets/Widgets.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "lockview/OmbrelView.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/social/Social.h"
#include "platform/uikit/Dispatch.h"
#include "platform/uikit/ViewController.h"

namespace ombrel::widgets {

using runtime::Ref;
using ::services::SLComposeViewControllerCompletionHandler;
using ::services::SLComposeViewControllerResult;

namespace {

struct Selectors {
    Sel isAvailable { "isAvailableForServiceType:" }, composeFor { "composeViewControllerForServiceType:" };
    Sel setCompletionHandler { "setCompletionHandler:" };
    Sel disableResignResponder { "disableResignResponder:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

enum class Service { Facebook, Twitter };

const char* serviceType(Service s) { return s == Service::Facebook ? ::services::SLServiceTypeFacebook : ::services::SLServiceTypeTwitter; }
Ref<Object>& sheetReference(Service s)
{
    ProcessState& state = processState();
    return s == Service::Facebook ? state.facebookSheet : state.twitterSheet;
}

// The framework's class, looked up by name until found.
runtime::Class* composeClass()
{
    static runtime::Class* cls = nullptr;
    return services::hostClass("SLComposeViewController", cls);
}

// The lock view stops taking touches of its own again and the stock lock view may become first
// responder again.
void cleanUp()
{
    ProcessState& state = processState();
    if (!forgetSocialSheet(state))
        return;
    services::restartDimTimer();
    if (OmbrelView* lockView = currentLockView()) {
        lockView->setUserInteractionEnabled(false);
        runtime::send(lockView, sels().disableResignResponder, false);
    }
}

// Twitter: the sheet is asked to slide away first, and the clean-up follows once it has. Queued,
// so that the sheet's own action has returned before anything is taken apart; a sheet dropped in
// the meantime (the lock view torn down) is left alone.
void finishTweet(runtime::WeakRef<Object> sheet)
{
    uikit::dispatch_async(uikit::dispatch_get_main_queue(), [sheet] {
        ProcessState& state = processState();
        if (!sheet || state.twitterSheet.get() != sheet.get() || !state.socialHostingController)
            return;
        state.socialHostingController->dismiss(true, [sheet] {
            if (sheet && processState().twitterSheet.get() == sheet.get())
                cleanUp();
        });
    });
}

SLComposeViewControllerCompletionHandler completion(Service service, Object* sheet)
{
    if (service == Service::Facebook) {
        // At once, where the framework calls it, without a dismissal: the sheet lies in the hosting
        // view and leaves the screen with it.
        return [sheet = runtime::WeakRef<Object>(sheet)](SLComposeViewControllerResult) {
            if (sheet && processState().facebookSheet.get() == sheet.get())
                cleanUp();
        };
    }
    return [sheet = runtime::WeakRef<Object>(sheet)](SLComposeViewControllerResult) { finishTweet(sheet); };
}

void open(Service service)
{
    ProcessState& state = processState();
    OmbrelView* lockView = currentLockView();
    // One sheet at a time: a second activation while one is up would stack a sheet the user could
    // not reach and lose the first one's references. Without a lock view there is nothing to host it.
    if (state.socialHostingController || !lockView)
        return;
    runtime::Class* cls = composeClass();
    if (!cls || !runtime::send<bool>(cls, sels().isAvailable, std::string(serviceType(service))))
        return;
    Ref<Object> sheet(runtime::send<Object*>(cls, sels().composeFor, std::string(serviceType(service))));
    if (!sheet || !runtime::isKindOfClass(sheet.get(), uikit::viewControllerClass()))
        return;

    state.socialHostingController = uikit::ViewController::make();
    state.socialHostingView = uikit::View::make(lockView->frame());
    lockView->addSubview(state.socialHostingView.get());
    state.socialHostingController->setView(state.socialHostingView.get());
    // The lock view takes no touches of its own, and so none reach what lies in it: while the sheet
    // is up it lets them through to the sheet, which covers it whole.
    lockView->setUserInteractionEnabled(true);

    sheetReference(service) = sheet;
    runtime::send(sheet.get(), sels().setCompletionHandler, completion(service, sheet.get()));
    services::cancelDimTimer();
    runtime::send(lockView, sels().disableResignResponder, true);
    state.socialHostingController->present(static_cast<uikit::ViewController*>(sheet.get()), true);
}

} // namespace

void activatorFacebook(Object*, Sel) { open(Service::Facebook); }
void activatorTweet(Object*, Sel) { open(Service::Twitter); }

} // namespace ombrel::widgets
