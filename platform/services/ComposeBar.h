#pragma once
// The bar across the top of a compose sheet, shared by the message, mail and social sheets:
//
//   +--------------------------------------------+
//   |            (under the status bar)          |  kComposeBarTop
//   | [Cancel]          title          [Confirm] |  kComposeBarHeight
//   +--------------------------------------------+
//
// The buttons send their actions (void(Object* sender)) to the sheet's controller.

#include "platform/uikit/Color.h"
#include "platform/uikit/View.h"
#include "platform/runtime/Selector.h"
#include <string>

namespace services {

inline constexpr uikit::Float kComposeBarTop = 20, kComposeBarHeight = 44;

struct ComposeBarStyle {
    runtime::Ref<uikit::Color> bar, cancel, confirm;
};

// Registers a sheet's own view class (a plain "UIView" subclass of that name), so what is on screen
// can be told for a sheet of that kind. Call once per name.
runtime::Class* registerSheetViewClass(const char* name);

// Adds the bar to the top of `sheet`, as wide as it.
void addComposeBar(uikit::View* sheet, runtime::Object* target, runtime::Sel cancel, runtime::Sel confirm, const std::string& title,
    const std::string& confirmTitle, const ComposeBarStyle&);

} // namespace services
