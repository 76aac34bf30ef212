/*
 * Builds the header bar shared by compose sheets and registers a plain view subclass for each kind
 * of sheet. The bar spans the sheet's width and is kComposeBarTop + kComposeBarHeight (64) tall.
 * It holds a centred title label and two 68×30 buttons, inset 6 from each edge, that send their
 * actions to the target.
 */
#include "platform/services/ComposeBar.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/runtime/Runtime.h"

namespace services {

using runtime::Ref;
using uikit::Color;
using uikit::Float;

namespace {

Ref<uikit::Button> barButton(runtime::Object* target, runtime::Sel action, quartz::Rect frame, const std::string& title, Color* colour)
{
    Ref<uikit::Button> button = uikit::Button::make(frame, title);
    button->setBackgroundColor(colour);
    button->titleLabel()->setFont(uikit::Font::boldSystemFont(13).get());
    button->titleLabel()->setTextColor(Color::whiteColor());
    button->addTarget(target, action);
    return button;
}

} // namespace

runtime::Class* registerSheetViewClass(const char* name)
{
    // Runs before the builder, which registers nothing while "UIView" is not yet registered.
    uikit::viewClass();
    return runtime::ClassBuilder(name, "UIView").instancesOf<uikit::View>().registerClass();
}

void addComposeBar(uikit::View* sheet, runtime::Object* target, runtime::Sel cancel, runtime::Sel confirm, const std::string& title,
    const std::string& confirmTitle, const ComposeBarStyle& style)
{
    const Float width = sheet->bounds().size.width;
    Ref<uikit::View> bar = uikit::View::make(quartz::makeRect(0, 0, width, kComposeBarTop + kComposeBarHeight));
    bar->setBackgroundColor(style.bar.get());
    sheet->addSubview(bar.get());
    // The label leaves 80 on each side for the buttons. At width 320 it spans x 80 to 240.
    Ref<uikit::Label> label = uikit::Label::make(quartz::makeRect(80, kComposeBarTop, width - 160, kComposeBarHeight));
    label->setText(title);
    label->setFont(uikit::Font::boldSystemFont(17).get());
    label->setTextColor(Color::whiteColor());
    label->setTextAlignment(1);
    label->setBackgroundColor(Color::clearColor());
    label->setUserInteractionEnabled(false);
    bar->addSubview(label.get());
    // Sits at y 27, which centres the 30-tall button in the 44-tall band: (44 − 30) / 2 = 7.
    bar->addSubview(barButton(target, cancel, quartz::makeRect(6, kComposeBarTop + 7, 68, 30), "Cancel", style.cancel.get()).get());
    // Sits at x = width − 74, so with a width of 68 it ends 6 from the right edge. At width 320 it
    // sits at x 246.
    bar->addSubview(barButton(target, confirm, quartz::makeRect(width - 74, kComposeBarTop + 7, 68, 30), confirmTitle, style.confirm.get()).get());
}

} // namespace services
