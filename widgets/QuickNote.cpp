// The quick note over the lock screen: a dimmed overlay, a card dropping in from the top with a
// navigation bar ("Cancel", "Note", "Save") over a NoteView that takes the keyboard. "Save" stores
// the text in the Notes store; either button sends the card back up and fades the overlay out.
//
//   absent --present--> shown (overlay fades in 0.2 s, then the card drops to y 40 in 0.2 s) -->
//   open --Save with text / Cancel--> closing (card up 0.2 s, then overlay out 0.2 s) --> absent
//
// While a card exists the lock view ignores touches, the dim timer is stopped and the responder
// guard is set (the stock lock view will not become first responder, so the keyboard stays with
// the note and the passcode keypad stays away); the guard is cleared as closing starts, the rest
// only once the overlay is gone.
#include "widgets/NoteSaving.h"
#include "widgets/NoteView.h"
#include "widgets/Widgets.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "lockview/OmbrelView.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/NavigationBar.h"
#include "platform/uikit/Responder.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TextView.h"

namespace ombrel::widgets {

using runtime::Ref;
using uikit::Color;
using uikit::Rect;
using uikit::View;

namespace {

constexpr std::int32_t kOverlayTag = 4000, kCardTag = 4001, kNoteViewTag = 4002;
constexpr float kCardX = 5, kCardWidth = 310, kCardHeight = 200, kCardOpenY = 40, kBarHeight = 44;
constexpr double kStepDuration = 0.2;

// A view with that tag among the parent's own subviews: each part is looked for where it was put.
View* childWithTag(View* parent, std::int32_t tag)
{
    if (!parent)
        return nullptr;
    for (const Ref<View>& child : parent->subviews())
        if (child->tag() == tag)
            return child.get();
    return nullptr;
}


void setLockViewInteraction(bool enabled)
{
    static const runtime::Sel setDisableInteraction("setDisableInteraction:");
    runtime::send(processState().lockView.get(), setDisableInteraction, !enabled);
}

void styleBarTitle(uikit::Label& label)
{
    label.setText("Note");
    label.setTextAlignment(1);
    label.setFont(uikit::Font::boldSystemFont(20).get());
    label.setTextColor(Color::white(0.24f, 0.85f).get());
    label.setShadowColor(Color::white(0.916f, 0.7f).get());
    label.setBackgroundColor(Color::clearColor());
    label.sizeToFit();
}

Ref<uikit::BarButtonItem> barButton(const char* title, Object* target, const char* action)
{
    Ref<uikit::BarButtonItem> item = uikit::BarButtonItem::make(title, uikit::UIBarButtonItemStyleBordered, target, runtime::Sel(action));
    static const runtime::Sel setAttributes("setTitleTextAttributes:forState:");
    uikit::TextAttributes attributes { Color::white(0.24f, 0.85f), Color::white(0.916f, 0.7f) };
    runtime::send(item.get(), setAttributes, attributes, uikit::UIControlStateNormal);
    return item;
}

Ref<View> makeCard(Object* stockLockView)
{
    Ref<View> card = View::make(quartz::makeRect(kCardX, -kCardHeight, kCardWidth, kCardHeight));
    card->setTag(kCardTag);
    card->setBackgroundColor(Color::white(0.916f, 1.0f).get());
    card->setClipsToBounds(true);
    quartz::Layer::Style& look = card->layer()->style();
    look.masksToBounds = true;
    look.cornerRadius = 6;
    look.shadowColor = { 0, 0, 0, 1 };
    look.shadowOpacity = 1.0f;
    look.shadowRadius = 3;
    look.shadowOffset = { 2, 2 };

    const Rect cardFrame = card->frame();
    Ref<uikit::NavigationBar> bar = uikit::NavigationBar::make(quartz::makeRect(0, 0, cardFrame.size.width, kBarHeight));
    bar->setTintColor(Color::make(0.8f, 0.8f, 0.8f, 1.0f).get());
    Ref<uikit::NavigationItem> item = uikit::NavigationItem::make("");
    Ref<uikit::Label> title = uikit::Label::make(quartz::makeRect(0, 0, 0, 0));
    styleBarTitle(*title);
    item->setTitleView(title.get());
    item->setLeftBarButtonItem(barButton("Cancel", stockLockView, "noteDidCancel:").get());
    item->setRightBarButtonItem(barButton("Save", stockLockView, "noteDidSave:").get());
    bar->pushNavigationItem(item.get(), false);

    const float barHeight = bar->frame().size.height;
    Ref<View> note = View::make(kNoteViewClassName,
        quartz::makeRect(0, barHeight, cardFrame.size.width, cardFrame.size.height - barHeight));
    if (note)
        note->setTag(kNoteViewTag);
    card->addSubview(note.get());
    card->addSubview(bar.get());
    return card;
}

} // namespace

void presentNoteInView(Object* self, Sel)
{
    View* stock = uikit::asView(self);
    // One note at a time. The overlay covers the top bar, so no gesture should get here while a
    // card is up; should one come by another way, the open note keeps its text.
    if (!stock || childWithTag(stock, kOverlayTag))
        return;
    // A side panel in (or held) lies over the card, and the tap beside it that would put it away
    // is ignored while the note is open: the note would be half hidden with no way to close it.
    if (OmbrelView* lockView = currentLockView(); lockView
        && (lockView->grabLeft || lockView->grabRight || lockView->sideViewShowing(SideViewEdge::Left)
            || lockView->sideViewShowing(SideViewEdge::Right)))
        return;
    setLockViewInteraction(false);
    services::cancelDimTimer();
    processState().responderGuard = true;

    Ref<View> overlay = View::make(uikit::Screen::main()->bounds());
    overlay->setTag(kOverlayTag);
    overlay->setBackgroundColor(Color::white(0, 0.4f).get());
    Ref<View> card = makeCard(self);
    overlay->setAlpha(0);
    overlay->addSubview(card.get());
    stock->addSubview(overlay.get());
    uikit::becomeFirstResponder(childWithTag(card.get(), kNoteViewTag));

    View::animate(kStepDuration, [&] { overlay->setAlpha(1); }, [card](bool) {
        Rect to = card->frame();
        to.origin.y = kCardOpenY;
        View::animate(kStepDuration, [&] { card->setFrame(to); });
    });
}

void dismissNoteView(Object* self, Sel, bool save)
{
    View* stock = uikit::asView(self);
    Ref<View> overlay = childWithTag(stock, kOverlayTag);
    // Nothing open, or already closing (the overlay stops taking touches as closing starts): a
    // second tap on a button of a card on its way out does nothing more.
    if (!overlay || !overlay->isUserInteractionEnabled())
        return;
    Ref<View> card = childWithTag(overlay.get(), kCardTag);
    View* note = childWithTag(card.get(), kNoteViewTag);
    if (save) {
        const std::string text = note ? static_cast<uikit::TextView*>(note)->text() : std::string();
        if (text.empty())
            return;
        // A note the store did not take stays open with its text: closing would lose it.
        if (saveNote(noteContent(text)) != NoteSaved::Yes)
            return;
    }
    overlay->setUserInteractionEnabled(false);
    processState().responderGuard = false;
    uikit::resignFirstResponder(note);

    Ref<Object> stockLockView(self);
    View::animate(kStepDuration, [&] {
        if (!card)
            return;
        Rect to = card->frame();
        to.origin.y = -to.size.height;
        card->setFrame(to);
    }, [overlay, stockLockView](bool) {
        View::animate(kStepDuration, [&] { overlay->setAlpha(0); }, [overlay, stockLockView](bool) {
            overlay->removeFromSuperview();
            // The lock screen may have gone while the card closed: its dim timer is not ours to
            // start again then.
            if (services::stockLockView() == stockLockView.get())
                services::restartDimTimer();
            setLockViewInteraction(true);
        });
    });
}

void noteDidCancel(Object* self, Sel, Object*)
{
    static const runtime::Sel dismiss("dismissNoteView:");
    runtime::send(self, dismiss, false);
}

void noteDidSave(Object* self, Sel, Object*)
{
    static const runtime::Sel dismiss("dismissNoteView:");
    runtime::send(self, dismiss, true);
}

} // namespace ombrel::widgets
