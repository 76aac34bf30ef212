#pragma once
// The first responder: the one view that takes the keyboard's typing. Registered on "UIView":
//   "canBecomeFirstResponder" bool()   NO for a plain view (text views answer YES)
//   "canResignFirstResponder" bool()   YES
//   "becomeFirstResponder" bool()      asks "canBecomeFirstResponder", then asks the current first
//                                      responder to resign; YES when this view is it afterwards
//   "resignFirstResponder" bool()      YES when this view is not (or no longer) the first responder
//   "isFirstResponder" bool()
// The application holds the first responder weakly: a view that goes away, or leaves the visible
// windows, is the first responder no more (checked at each layout pass, where one that left is
// asked to resign first, so it can end its editing). The keyboard
// (Keyboard.h) shows while the first responder takes text.

namespace uikit {

class View;

View* firstResponder(); // nothing when no view is
bool becomeFirstResponder(View*);
bool resignFirstResponder(View*);
bool isFirstResponder(const View*);

// The layout pass: forgets a first responder that left the visible windows and brings the keyboard
// in line.
void checkFirstResponder();

} // namespace uikit
