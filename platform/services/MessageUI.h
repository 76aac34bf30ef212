#pragma once
// The message and mail compose sheets: view controllers that a program presents over its own view
// and that tell their delegate when the user sends or cancels. They never dismiss themselves: the
// delegate does, as on the phone.
//
// "MFMessageComposeViewController" (UIViewController), registered (exact C++ types):
//   class "canSendText" bool()   "setRecipients:" void(std::vector<std::string>)
//   "recipients" std::vector<std::string>()   "setBody:" / "body" std::string
//   "setMessageComposeDelegate:" / "messageComposeDelegate" Object*
//   delegate: "messageComposeViewController:didFinishWithResult:" void(Object* sheet, std::int32_t)
//   with MessageComposeResult.
// "MFMailComposeViewController" (UIViewController), registered:
//   class "canSendMail" bool()   "setToRecipients:" void(std::vector<std::string>)
//   "toRecipients" std::vector<std::string>()   "setSubject:" / "subject" std::string
//   "setMessageBody:isHTML:" void(std::string, bool)   "messageBody" std::string
//   "addAttachmentData:mimeType:fileName:" void(std::string bytes, std::string, std::string)
//   "setMailComposeDelegate:" / "mailComposeDelegate" Object*
//   delegate: "mailComposeController:didFinishWithResult:error:" void(Object* sheet, std::int32_t,
//   Object* error) with MailComposeResult; the error is always nothing here.
//
// The sheet's view (of the class kComposeSheetViewClass) is white, with a bar at the top ("Cancel" on the left, the title "New Message"
// in the middle, "Send" on the right) and the recipients under it after "To:"; the mail sheet
// also shows its subject, body and attachments. "Send" finishes with sent, "Cancel" with
// cancelled; a sheet finishes once.
//
// Whether the device can send text messages and mail is a setting the host gives at boot (from
// the device profile); both default to yes. The host hears every sheet shown and finished through
// one listener (its event trace).

#include "platform/uikit/ViewController.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace services {

enum class MessageComposeResult : std::int32_t { Cancelled = 0, Sent = 1, Failed = 2 };
enum class MailComposeResult : std::int32_t { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };
enum class ComposeKind { Message, Mail };

inline constexpr const char* kComposeSheetViewClass = "MFComposeSheetView";

struct MailAttachment {
    std::string bytes, mimeType, fileName;
};

class ComposeViewController : public uikit::ViewController {
public:
    // A new "MFMessageComposeViewController" or "MFMailComposeViewController" ("init").
    static runtime::Ref<ComposeViewController> make(ComposeKind);

    ComposeKind kind() const { return m_kind; }
    const std::vector<std::string>& recipients() const { return m_recipients; }
    const std::string& subject() const { return m_subject; }
    const std::string& body() const { return m_body; }
    const std::vector<MailAttachment>& attachments() const { return m_attachments; }
    bool isFinished() const { return m_finished; }
    // What the bar's buttons do: tells the delegate, once.
    void finish(bool send);

    // Behind the registered implementations.
    ComposeKind m_kind = ComposeKind::Message;
    std::vector<std::string> m_recipients;
    std::string m_subject, m_body;
    bool m_bodyIsHTML = false;
    std::vector<MailAttachment> m_attachments;
    runtime::WeakRef<runtime::Object> m_delegate;
    bool m_finished = false;

protected:
    ~ComposeViewController() override;
};

struct ComposeCapabilities {
    bool canSendText = true;
    bool canSendMail = true;
};
void setComposeCapabilities(ComposeCapabilities);
ComposeCapabilities composeCapabilities();

struct ComposeListener {
    std::function<void(ComposeKind, const std::vector<std::string>& recipients)> shown;
    std::function<void(ComposeKind, bool sent)> finished;
};
void setComposeListener(ComposeListener);

} // namespace services
