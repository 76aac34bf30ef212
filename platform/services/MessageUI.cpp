/*
 * Implements the two compose sheet classes by registering them with the runtime. Each registered
 * method is a free function that casts the receiving object to ComposeViewController and reads or
 * writes its fields. Both classes share loadView, viewWillAppear: and the two bar actions, while
 * init stamps the kind that the rest of the code branches on. A process-wide Shared record holds
 * the capabilities that canSendText and canSendMail answer, and the host listener told when a
 * sheet appears and when it finishes. finish runs at most once per sheet: it tells the listener
 * first, then the delegate if the delegate answers the kind's selector.
 */
#include "platform/services/MessageUI.h"
#include "platform/services/ComposeBar.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace services {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using uikit::Color;
using uikit::Float;
using uikit::Label;

namespace {

// cancel and send must match the action names registered in registerCommon, since the bar sends
// them to the controller.
struct Selectors {
    Sel init { "init" };
    Sel cancel { "_cancelCompose:" }, send { "_sendCompose:" };
    Sel messageFinished { "messageComposeViewController:didFinishWithResult:" };
    Sel mailFinished { "mailComposeController:didFinishWithResult:error:" };
};
// Built on first call and then shared by every sheet of either kind.
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// Written only by setComposeCapabilities and setComposeListener; the class methods, willAppear and
// finish read it each time they run.
struct Shared {
    ComposeCapabilities capabilities;
    ComposeListener listener;
};
Shared& shared()
{
    static Shared* s = new Shared; // lives as long as the process
    return *s;
}

// Unchecked downcast, valid because registerCommon declares the instances of both classes as
// ComposeViewController.
ComposeViewController* C(Object* o) { return static_cast<ComposeViewController*>(o); }

// The sheet's own view class, so that what is on screen can be told for a compose sheet.
runtime::Class* sheetViewClass()
{
    // Registered on the first call and reused after that, so every sheet view loadView makes has
    // this same class.
    static runtime::Class* cls = registerSheetViewClass(kComposeSheetViewClass);
    return cls;
}
runtime::Class* messageClass();
runtime::Class* mailClass();

// Class methods: the receiver is the class, so the answer comes from the host's capabilities and
// never from a sheet.
bool canSendText(Object*, Sel) { return shared().capabilities.canSendText; }
bool canSendMail(Object*, Sel) { return shared().capabilities.canSendMail; }

// Setters take their argument by value and move it in; getters return copies, so callers never
// hold references into the sheet.
void setRecipients(Object* o, Sel, std::vector<std::string> r) { C(o)->m_recipients = std::move(r); }
std::vector<std::string> recipients(Object* o, Sel) { return C(o)->m_recipients; }
void setBody(Object* o, Sel, std::string b) { C(o)->m_body = std::move(b); }
std::string body(Object* o, Sel) { return C(o)->m_body; }
void setSubject(Object* o, Sel, std::string s) { C(o)->m_subject = std::move(s); }
std::string subject(Object* o, Sel) { return C(o)->m_subject; }
// The mail body setter replaces the text and its HTML flag together.
void setMessageBody(Object* o, Sel, std::string b, bool html)
{
    C(o)->m_body = std::move(b);
    C(o)->m_bodyIsHTML = html;
}
// Attachments are appended in call order and never removed; loadView lists them in that order.
void addAttachment(Object* o, Sel, std::string bytes, std::string mime, std::string name)
{
    C(o)->m_attachments.push_back({ std::move(bytes), std::move(mime), std::move(name) });
}
// Held as a weak reference, so the sheet does not keep its delegate alive; finish checks it for
// null before calling.
void setDelegate(Object* o, Sel, Object* d) { C(o)->m_delegate = d; }
Object* delegate(Object* o, Sel) { return C(o)->m_delegate.get(); }

// Actions sent by the bar's buttons; the sender argument is ignored.
void cancelTapped(Object* o, Sel, Object*) { C(o)->finish(false); }
void sendTapped(Object* o, Sel, Object*) { C(o)->finish(true); }

// Runs on every appearance, not only the first, and passes the recipients as they are at that
// moment; the animated flag is ignored.
void willAppear(Object* o, Sel, bool)
{
    if (shared().listener.shown)
        shared().listener.shown(C(o)->m_kind, C(o)->m_recipients);
}

// Joins with comma and space: {"a", "b"} gives "a, b", and an empty list gives "". An empty first
// part adds no separator, so {"", "b"} gives "b".
std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ", ") + part;
    return out;
}

Ref<Label> line(uikit::View* into, Float y, Float width, const std::string& text)
{
    Ref<Label> label = Label::make(quartz::makeRect(10, y, width - 20, 24));
    label->setText(text);
    label->setFont(uikit::Font::systemFont(15).get());
    label->setTextColor(Color::white(0.2f, 1).get());
    label->setBackgroundColor(Color::clearColor());
    label->setUserInteractionEnabled(false);
    into->addSubview(label.get());
    Ref<uikit::View> rule = uikit::View::make(quartz::makeRect(0, y + 29, width, 1));
    rule->setBackgroundColor(Color::white(0.8f, 1).get());
    rule->setUserInteractionEnabled(false);
    into->addSubview(rule.get());
    return label;
}

//   +--------------------------------------------+
//   |            (under the status bar)          |  20
//   | [Cancel]       New Message         [Send]  |  bar, 44
//   +--------------------------------------------+
//   To: recipients                                  a line a field, 30 apart
//   Subject: ... / the body / Attachment: ...       (mail)
// The status bar stays over the top of the screen, as it does over a sheet on the phone.
void loadView(Object* o, Sel)
{
    ComposeViewController* self = C(o);
    quartz::Rect screen = uikit::Screen::main()->bounds();
    const Float width = screen.size.width;
    // Covers the whole screen and is of the sheet class, so what is on screen can be recognised as
    // a compose sheet by its view's class.
    Ref<uikit::View> sheet = uikit::View::make(sheetViewClass()->name(), screen);
    sheet->setBackgroundColor(Color::whiteColor());
    // The mail sheet's title is its subject when it has one; the message sheet is always titled
    // "New Message".
    addComposeBar(sheet.get(), o, sels().cancel, sels().send,
        self->m_kind == ComposeKind::Mail && !self->m_subject.empty() ? self->m_subject : "New Message", "Send",
        { Color::make(0.44f, 0.52f, 0.63f, 1), Color::make(0.33f, 0.4f, 0.5f, 1), Color::make(0.16f, 0.38f, 0.85f, 1) });

    // The first line starts 6 below the bar; each later line adds 30 to y before it is drawn.
    Float y = kComposeBarTop + kComposeBarHeight + 6;
    line(sheet.get(), y, width, "To: " + joined(self->m_recipients));
    if (self->m_kind == ComposeKind::Mail) {
        line(sheet.get(), y += 30, width, "Subject: " + self->m_subject);
        // find gives npos when there is no newline, and substr(0, npos) then keeps the whole body.
        std::string firstLine = self->m_body.substr(0, self->m_body.find('\n'));
        line(sheet.get(), y += 30, width, firstLine);
        // One line per attachment, for example "Attachment: a.png (image/png, 1024 bytes)".
        for (const MailAttachment& a : self->m_attachments)
            line(sheet.get(), y += 30, width, "Attachment: " + a.fileName + " (" + a.mimeType + ", " + std::to_string(a.bytes.size()) + " bytes)");
    } else {
        // The message sheet shows its whole body rather than only the first line.
        line(sheet.get(), y += 30, width, self->m_body);
    }
    self->setView(sheet.get());
}

// Each class's "init" says which sheet it is.
template<ComposeKind Kind, runtime::Class* (*Own)()>
Object* init(Object* o, Sel cmd)
{
    // The superclass's init is run for the class itself (Own). The kind is set only when an object
    // comes back; a null result is passed on unchanged.
    Object* made = runtime::sendSuper<Object*>(Own(), o, cmd);
    if (made)
        C(made)->m_kind = Kind;
    return made;
}

void registerCommon(runtime::ClassBuilder& b)
{
    // instancesOf makes the runtime allocate ComposeViewController instances, which the C() casts
    // rely on.
    b.instancesOf<ComposeViewController>()
        .method("loadView", &loadView)
        .method("viewWillAppear:", &willAppear)
        .method("_cancelCompose:", &cancelTapped)
        .method("_sendCompose:", &sendTapped);
}

runtime::Class* messageClass()
{
    // The lambda runs once per process; viewControllerClass() is called before the builder names
    // "UIViewController" as its superclass.
    static runtime::Class* cls = [] {
        uikit::viewControllerClass();
        runtime::ClassBuilder b("MFMessageComposeViewController", "UIViewController");
        registerCommon(b);
        b.method("init", &init<ComposeKind::Message, &messageClass>)
            .classMethod("canSendText", &canSendText)
            .method("setRecipients:", &setRecipients)
            .method("recipients", &recipients)
            .method("setBody:", &setBody)
            .method("body", &body)
            .method("setMessageComposeDelegate:", &setDelegate)
            .method("messageComposeDelegate", &delegate);
        return b.registerClass();
    }();
    return cls;
}

runtime::Class* mailClass()
{
    static runtime::Class* cls = [] {
        uikit::viewControllerClass();
        runtime::ClassBuilder b("MFMailComposeViewController", "UIViewController");
        registerCommon(b);
        b.method("init", &init<ComposeKind::Mail, &mailClass>)
            .classMethod("canSendMail", &canSendMail)
            .method("setToRecipients:", &setRecipients)
            .method("toRecipients", &recipients)
            .method("setSubject:", &setSubject)
            .method("subject", &subject)
            .method("setMessageBody:isHTML:", &setMessageBody)
            .method("messageBody", &body)
            .method("addAttachmentData:mimeType:fileName:", &addAttachment)
            .method("setMailComposeDelegate:", &setDelegate)
            .method("mailComposeDelegate", &delegate);
        return b.registerClass();
    }();
    return cls;
}

// Registers both classes while the file's statics are initialised, so programs can look them up by
// name before make is ever called.
[[maybe_unused]] const bool g_registered = messageClass() && mailClass();

} // namespace

ComposeViewController::~ComposeViewController() = default;

Ref<ComposeViewController> ComposeViewController::make(ComposeKind kind)
{
    // The object is allocated from the kind's class and sent "init" through the runtime, so the
    // registered init stamps the kind.
    Ref<Object> fresh = runtime::alloc(kind == ComposeKind::Mail ? mailClass() : messageClass());
    return Ref<ComposeViewController>(C(runtime::send<Object*>(fresh.get(), sels().init)));
}

void ComposeViewController::finish(bool send)
{
    // Later taps of either button do nothing, even while the sheet stays on screen until its
    // delegate dismisses it.
    if (m_finished)
        return;
    m_finished = true;
    // Keeps the sheet alive through the callbacks below, should the listener or the delegate drop
    // the last other reference to it.
    Ref<ComposeViewController> protect(this);
    if (shared().listener.finished)
        shared().listener.finished(m_kind, send);
    Object* d = m_delegate.get();
    if (m_kind == ComposeKind::Mail) {
        // The two kinds number their results differently (Sent is 2 for mail, 1 for messages), so
        // the enum is chosen by kind before it is sent as an int32.
        auto result = send ? MailComposeResult::Sent : MailComposeResult::Cancelled;
        // Only a delegate that answers the selector is called, and the error argument is always
        // null.
        if (d && runtime::respondsToSelector(d, sels().mailFinished))
            runtime::send<void>(d, sels().mailFinished, static_cast<Object*>(this), static_cast<std::int32_t>(result), static_cast<Object*>(nullptr));
    } else {
        auto result = send ? MessageComposeResult::Sent : MessageComposeResult::Cancelled;
        if (d && runtime::respondsToSelector(d, sels().messageFinished))
            runtime::send<void>(d, sels().messageFinished, static_cast<Object*>(this), static_cast<std::int32_t>(result));
    }
}

// finish and willAppear read these when they run, so a new listener also hears sheets that are
// already on screen.
void setComposeCapabilities(ComposeCapabilities c) { shared().capabilities = c; }
ComposeCapabilities composeCapabilities() { return shared().capabilities; }
void setComposeListener(ComposeListener l) { shared().listener = std::move(l); }

} // namespace services
