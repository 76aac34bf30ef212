#pragma once
// The social framework: "SLComposeViewController", the sheet in which the user writes a post for a
// social service and sends it or cancels. A program asks first whether the service has an account
// on the device, then makes the sheet for it, gives it a completion handler and presents it.
//
// Registered (exact C++ types):
//   class "isAvailableForServiceType:" bool(std::string)    yes when the device holds an account
//   class "composeViewControllerForServiceType:" Object*(std::string)   autoreleased; nothing for a
//                                                            service this framework does not know
//   "serviceType" std::string()   "setInitialText:" bool(std::string)   "text" std::string()
//   "setCompletionHandler:" void(SLComposeViewControllerCompletionHandler)
//
// The sheet's view (of the class kSocialSheetViewClass) is the service's colour at the top, a bar
// with "Cancel", the service's name ("Facebook", "Twitter") and "Post", and under it the text area
// with the text. "Post" finishes with done, "Cancel" with cancelled; a sheet finishes once.
//
// Finishing calls the completion handler, on the main thread, inside the button's action. A sheet
// with a completion handler stays where it is: taking it away is the handler's business, as the
// handler may want to dismiss it itself with a completion of its own. A sheet without one takes
// itself away (dismissed by its presenter, animated).
//
// Accounts are part of the device: the host gives the list of services with an account at boot
// (none by default). The host hears every sheet shown and finished through one listener (its trace).

#include "platform/uikit/ViewController.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace services {

inline constexpr const char* SLServiceTypeFacebook = "facebook";
inline constexpr const char* SLServiceTypeTwitter = "twitter";
inline constexpr const char* kSocialSheetViewClass = "SLComposeSheetView";

enum class SLComposeViewControllerResult : std::int32_t { Cancelled = 0, Done = 1 };
using SLComposeViewControllerCompletionHandler = std::function<void(SLComposeViewControllerResult)>;

class SocialComposeViewController : public uikit::ViewController {
public:
    // What "composeViewControllerForServiceType:" answers, owned; nothing for an unknown service.
    static runtime::Ref<SocialComposeViewController> make(const std::string& serviceType);

    const std::string& serviceType() const { return m_service; }
    const std::string& text() const { return m_text; }
    bool isFinished() const { return m_finished; }
    // What the bar's buttons do: tells the listener and the completion handler, once.
    void finish(bool post);

    // Behind the registered implementations.
    std::string m_service;
    std::string m_text;
    SLComposeViewControllerCompletionHandler m_handler;
    bool m_finished = false;

protected:
    ~SocialComposeViewController() override;
};

// The service's name as its sheet shows it ("Facebook", "Twitter"); empty for an unknown one.
std::string socialServiceTitle(const std::string& serviceType);

// The services with an account on the device, set by the host at boot.
void setSocialAccounts(std::vector<std::string> serviceTypes);
std::vector<std::string> socialAccounts();

struct SocialListener {
    std::function<void(const std::string& serviceType)> shown;
    std::function<void(const std::string& serviceType, bool done)> finished;
};
void setSocialListener(SocialListener);

} // namespace services
