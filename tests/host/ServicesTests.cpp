// What the phone's services and sheets do on the lock screen, as the trace tells it: an action
// sheet shown with its buttons, a call dialled, a compose sheet shown over the lock window and
// finished by a finger on its bar; a note saved or refused; and whether text and mail can be sent, from the device profile.
#include "platform/foundation/DeviceRoot.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/MessageUI.h"
#include "platform/services/Telephony.h"
#include "platform/services/notes/NotesStore.h"
#include "platform/uikit/ActionSheet.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Window.h"
#include "tests/host/TestDevice.h"
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace hosttest;
using runtime::Ref;
using runtime::Sel;

namespace {

// Returns the first window whose class name is SBAlertWindow, in the order the device lists its
// windows, or null when there is none, which the callers turn into a failed ASSERT rather than a
// crash.
uikit::Window* lockWindow(host::Device& device)
{
    for (uikit::Window* w : device.windows())
        if (w->className() == "SBAlertWindow")
            return w;
    return nullptr;
}

// The button with that title inside a view, depth first.
uikit::Button* button(uikit::View* in, const std::string& title)
{
    // The view itself is checked before any subview, and each subview's whole subtree before the
    // next, so with two buttons of one title the outermost, earliest-added one wins.
    if (auto* b = dynamic_cast<uikit::Button*>(in); b && b->title() == title)
        return b;
    for (const auto& sub : in->subviews())
        if (uikit::Button* found = button(sub.get(), title))
            return found;
    return nullptr;
}

void tapCentre(host::Device& device, uikit::View* v)
{
    // The centre is taken in the view's own bounds and converted with a null target, giving the
    // coordinates the device's touches take; a 100 by 40 button starts from (50, 20) before
    // conversion.
    quartz::Point c = v->convertPointTo({ v->bounds().size.width / 2, v->bounds().size.height / 2 }, nullptr);
    // Down and up at one point with no move between them, so it is a tap and not a drag.
    device.touchDown(c.x, c.y);
    device.touchUp(c.x, c.y);
}

TEST(HostServices, AnActionSheetOnTheLockScreenIsTracedWithItsButtonsInOrder)
{
    TestDevice d;
    uikit::Window* window = lockWindow(*d);
    ASSERT_TRUE(window);
    runtime::AutoreleasePool pool;
    // The button given to make comes first and the added ones follow in the order they were added,
    // which is the order the shown event must list.
    Ref<uikit::ActionSheet> sheet = uikit::ActionSheet::make("Ann", nullptr, "", "Call 555", {});
    sheet->addButton("Text 555");
    sheet->addButton("Cancel");
    sheet->showInView(window);
    const host::TraceEvent* shown = d.last("actionSheetShown");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->fields["title"], "Ann");
    EXPECT_EQ(shown->fields["buttons"], nlohmann::json({ "Call 555", "Text 555", "Cancel" }));
    // Lets the sheet finish sliding in, so the centre computed next is that of the settled button.
    d->wait(uikit::kSheetDuration);
    tapCentre(*d, sheet->buttonView(2));
    // A second wait covers the sheet sliding out before its visibility is checked.
    d->wait(uikit::kSheetDuration);
    EXPECT_FALSE(sheet->isVisible()) << "a finger on the lock screen reaches the sheet's buttons";
    // Dismissing the sheet must not take the phone off the lock screen.
    EXPECT_TRUE(d->state().locked);
}

TEST(HostServices, DiallingAndEndingCallsAreTracedAndLeaveThePhoneLocked)
{
    TestDevice d;
    services::CTCallDial("+15550107788");
    ASSERT_TRUE(d.last("callDialled"));
    EXPECT_EQ(d.last("callDialled")->fields["number"], "+15550107788");
    // The call list keeps the number exactly as dialled, leading plus included.
    EXPECT_EQ(services::callsInProgress(), std::vector<std::string> { "+15550107788" });
    services::CTCallListDisconnectAll();
    // A single disconnect-all with one call in progress gives exactly one callsEnded event.
    EXPECT_EQ(d.count("callsEnded"), 1);
    EXPECT_TRUE(services::callsInProgress().empty());
    EXPECT_TRUE(d->state().locked);
}

// One row per pass of the compose test: kind picks the sheet, finishWith names the button tapped
// to end it, shownEvent the event expected on presenting, result the composeFinished result.
struct ComposeCase {
    const char* name;
    services::ComposeKind kind;
    const char* finishWith; // the bar's button
    const char* shownEvent;
    const char* result;
};

// Send finishes as sent and Cancel as cancelled for both kinds; only the shown event's name
// differs between message and mail.
const ComposeCase kCompose[] = {
    { "MessageSent", services::ComposeKind::Message, "Send", "messageComposeShown", "sent" },
    { "MessageCancelled", services::ComposeKind::Message, "Cancel", "messageComposeShown", "cancelled" },
    { "MailSent", services::ComposeKind::Mail, "Send", "mailComposeShown", "sent" },
    { "MailCancelled", services::ComposeKind::Mail, "Cancel", "mailComposeShown", "cancelled" },
};

TEST(HostServices, ComposeSheetsOverTheLockWindowAreTracedFromShownToFinished)
{
    TestDevice d;
    uikit::Window* window = lockWindow(*d);
    ASSERT_TRUE(window);
    // All four cases share one booted device, so each pass must leave the lock window as it found
    // it: sheet dismissed and cover removed.
    for (const ComposeCase& c : kCompose) {
        SCOPED_TRACE(c.name);
        // A pool per pass, so what one case autoreleases is released before the next begins.
        runtime::AutoreleasePool pool;
        // As the contacts panel does it: a container over the lock window presents the sheet.
        Ref<uikit::ViewController> container = uikit::ViewController::make();
        // The cover spans the whole window and becomes the container's view, so the presented
        // sheet lies over the entire lock window.
        Ref<uikit::View> cover = uikit::View::make(window->frame());
        window->addSubview(cover.get());
        container->setView(cover.get());
        Ref<services::ComposeViewController> sheet = services::ComposeViewController::make(c.kind);
        // Mail takes recipients through setToRecipients: and a message through setRecipients:;
        // either way one recipient, which the shown event reports.
        runtime::send<void>(sheet.get(), Sel(c.kind == services::ComposeKind::Mail ? "setToRecipients:" : "setRecipients:"),
            std::vector<std::string> { "555 0100" });
        container->present(sheet.get(), true);
        // Checked before any wait: the shown event is traced when present is called, not after the
        // animation.
        ASSERT_TRUE(d.last(c.shownEvent));
        EXPECT_EQ(d.last(c.shownEvent)->fields["recipient"], "555 0100");
        // The bar's buttons are tapped only once the presentation has run its full time and they
        // are in place.
        d->wait(uikit::kPresentDuration);
        // Searched in the sheet's own view tree, so nothing else on the lock window can match the
        // title.
        uikit::Button* finish = button(sheet->view(), c.finishWith);
        ASSERT_TRUE(finish);
        tapCentre(*d, finish);
        ASSERT_TRUE(d.last("composeFinished"));
        EXPECT_EQ(d.last("composeFinished")->fields["result"], c.result);
        EXPECT_TRUE(sheet->isFinished());
        // Dismissed without animation, then a zero wait, so the sheet is gone before the cover
        // under it is removed.
        sheet->dismiss(false);
        d->wait(0);
        cover->removeFromSuperview();
        EXPECT_TRUE(d->state().locked) << "no compose sheet unlocks the phone";
    }
}

// What the bug report will need: subject, body and the log attached, shown on the sheet.
TEST(HostServices, AMailSheetCarriesItsSubjectBodyAndAttachments)
{
    TestDevice d;
    runtime::AutoreleasePool pool;
    Ref<services::ComposeViewController> mail = services::ComposeViewController::make(services::ComposeKind::Mail);
    // Everything is set through selectors by name, as a program on the phone would send them.
    runtime::send<void>(mail.get(), Sel("setToRecipients:"), std::vector<std::string> { "support@example.com" });
    runtime::send<void>(mail.get(), Sel("setSubject:"), std::string("Ombrel -- iPhone5,2(6.1)"));
    runtime::send<void>(mail.get(), Sel("setMessageBody:isHTML:"), std::string("Comments:\nnone"), false);
    runtime::send<void>(mail.get(), Sel("addAttachmentData:mimeType:fileName:"), std::string("abc"), std::string("text/plain"), std::string("log"));
    EXPECT_EQ(mail->subject(), "Ombrel -- iPhone5,2(6.1)");
    EXPECT_EQ(runtime::send<std::string>(mail.get(), Sel("messageBody")), "Comments:\nnone");
    // One attachment, its bytes kept exactly as given.
    ASSERT_EQ(mail->attachments().size(), 1u);
    EXPECT_EQ(mail->attachments()[0].bytes, "abc");
    std::vector<std::string> lines;
    // A std::function so the lambda can call itself; it collects every label's text, the view
    // first, then each subview's tree in order.
    std::function<void(uikit::View*)> read = [&](uikit::View* v) {
        if (auto* label = dynamic_cast<uikit::Label*>(v))
            lines.push_back(label->text());
        for (const auto& sub : v->subviews())
            read(sub.get());
    };
    read(mail->view());
    // Each expected string must be some label's whole text, so the body's first line "Comments:"
    // stands in a label of its own, and the three given bytes "abc" show as 3 bytes.
    for (const char* expected : { "Ombrel -- iPhone5,2(6.1)", "To: support@example.com", "Subject: Ombrel -- iPhone5,2(6.1)", "Comments:",
             "Attachment: log (text/plain, 3 bytes)" })
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

struct CapabilityCase {
    const char* name;
    // Empty means the profile leaves that key out; canSendText and canSendMail are the answers
    // expected.
    std::optional<bool> text, mail;
    bool canSendText, canSendMail;
};

// A missing key answers yes and a written one answers its value: NoText writes only CanSendText
// false and expects text refused, mail allowed.
const CapabilityCase kCapabilities[] = {
    { "NotSaidMeansYes", {}, {}, true, true },
    { "NoText", false, {}, false, true },
    { "NoMailAccount", {}, false, true, false },
    { "BothSaid", true, false, true, false },
};

class HostCapabilities : public ::testing::TestWithParam<CapabilityCase> { };

TEST_P(HostCapabilities, TheProfileSaysWhetherTextAndMailCanBeSent)
{
    const CapabilityCase& c = GetParam();
    Phone phone;
    // Set before TestDevice is built, since the device root is written from the phone before boot.
    phone.canSendText = c.text;
    phone.canSendMail = c.mail;
    TestDevice d(phone);
    ASSERT_TRUE(d.booted.ok);
    // Both questions go to the looked-up classes themselves, as class methods.
    EXPECT_EQ(runtime::send<bool>(runtime::lookUpClass("MFMessageComposeViewController"), Sel("canSendText")), c.canSendText);
    EXPECT_EQ(runtime::send<bool>(runtime::lookUpClass("MFMailComposeViewController"), Sel("canSendMail")), c.canSendMail);
}

// Names each run after its case, e.g.
// Profiles/HostCapabilities.TheProfileSaysWhetherTextAndMailCanBeSent/NoText.
INSTANTIATE_TEST_SUITE_P(Profiles, HostCapabilities, ::testing::ValuesIn(kCapabilities),
    [](const auto& info) { return std::string(info.param.name); });

struct AccountsCase {
    const char* name;
    // Written into the profile as it stands, whatever its type; empty leaves the Accounts key out.
    std::optional<foundation::Value> accounts;
    bool facebook, twitter;
};

// Only string entries name a service: the integer 3 beside facebook and twitter is passed over,
// and a lone string that is not a list gives no service at all.
const AccountsCase kAccounts[] = {
    { "OlderProfileWithoutTheKey", {}, false, false },
    { "None", foundation::Value::array({}), false, false },
    { "TwitterOnly", foundation::Value::array({ foundation::Value::string("twitter") }), false, true },
    { "BothAmongOddEntries",
        foundation::Value::array({ foundation::Value::integer(3), foundation::Value::string("facebook"), foundation::Value::string("twitter") }), true,
        true },
    { "NotAList", foundation::Value::string("facebook"), false, false },
};

class HostAccounts : public ::testing::TestWithParam<AccountsCase> { };

TEST_P(HostAccounts, TheProfileSaysWhichSocialServicesHaveAnAccount)
{
    const AccountsCase& c = GetParam();
    Phone phone;
    phone.accounts = c.accounts;
    TestDevice d(phone);
    ASSERT_TRUE(d.booted.ok);
    runtime::Class* social = runtime::lookUpClass("SLComposeViewController");
    // The service types are asked with the same lowercase strings the profile's entries hold.
    EXPECT_EQ(runtime::send<bool>(social, Sel("isAvailableForServiceType:"), std::string("facebook")), c.facebook);
    EXPECT_EQ(runtime::send<bool>(social, Sel("isAvailableForServiceType:"), std::string("twitter")), c.twitter);
}

INSTANTIATE_TEST_SUITE_P(Profiles, HostAccounts, ::testing::ValuesIn(kAccounts), [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A program on the phone saving a note through the Notes classes the device registers: the trace
// tells each note saved, and a save the store refuses, with its reason.
TEST(HostServices, NotesSavedAndRefusedAreTraced)
{
    TestDevice d;
    // Each save makes a new context, inserts one Note into its object context and saves, all
    // through classes looked up by name.
    auto saveNote = [](const std::string& title) {
        Ref<runtime::Object> context = runtime::alloc(runtime::lookUpClass("NoteContext"));
        runtime::Object* objects = runtime::send<runtime::Object*>(context, Sel("managedObjectContext"));
        runtime::Object* note = runtime::send<runtime::Object*>(runtime::lookUpClass("NSEntityDescription"),
            Sel("insertNewObjectForEntityForName:inManagedObjectContext:"), std::string("Note"), objects);
        // The id comes from the context's nextIndex; on a fresh store the first save is traced
        // with integerId 1.
        runtime::send(note, Sel("setIntegerId:"), runtime::send<std::int64_t>(context, Sel("nextIndex")));
        runtime::send(note, Sel("setTitle:"), title);
        // A typed null, so the send carries a std::string pointer argument while no error text is
        // asked for; the reason is read from the trace instead.
        return runtime::send<bool>(context, Sel("saveOutsideApp:"), static_cast<std::string*>(nullptr));
    };
    ASSERT_TRUE(saveNote("Buy milk"));
    ASSERT_TRUE(d.last("noteSaved"));
    EXPECT_EQ(d.last("noteSaved")->fields["title"], "Buy milk");
    EXPECT_EQ(d.last("noteSaved")->fields["integerId"], 1);

    // Overwrites the store file, on the host side, with text that is not a database, so the next
    // save is refused.
    std::ofstream(*foundation::hostPath(notes::kNotesStorePath), std::ios::trunc) << "not a database";
    EXPECT_FALSE(saveNote("Refused"));
    // The refused save adds no noteSaved event; the count stays at the first save's one.
    EXPECT_EQ(d.count("noteSaved"), 1);
    ASSERT_TRUE(d.last("noteSaveFailed"));
    EXPECT_NE(d.last("noteSaveFailed")->fields["reason"].get<std::string>().find("Notes store"), std::string::npos);
}
