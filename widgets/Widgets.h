#pragma once
// The quick actions a gesture on the top bar runs (springboard/Activators.cpp picks them), each a
// method added to the stock lock view class SBAwayView. The hook table installs them in its own
// order; the implementations live one family per file:
//
//   Toggles.cpp     torch, brightness panel, do-not-disturb, airplane mode, Wi-Fi, Bluetooth
//   Restart.cpp     restart of SpringBoard
//   QuickNote.cpp   the note card and its save into the Notes store (NoteView.cpp: the ruled text view)
//   Social.cpp      the Facebook and Twitter compose sheets (6.0 and later)

#include "platform/runtime/Object.h"
#include "platform/runtime/Selector.h"

namespace ombrel::widgets {

using runtime::Object;
using runtime::Sel;

// Toggles.cpp (activatorRespring: Restart.cpp)
void activatorTorchToggle(Object* self, Sel);
void activatorBrightness(Object* self, Sel);
void brightnessChanged(Object* self, Sel, Object* slider);
void destroyBrightnessView(Object* self, Sel);
void activatorRespring(Object* self, Sel);
void activatorDoNotDisturb(Object* self, Sel);
void activatorAirplaneMode(Object* self, Sel);
void activatorWifi(Object* self, Sel);
void activatorBluetooth(Object* self, Sel);

// QuickNote.cpp
void presentNoteInView(Object* self, Sel);
void dismissNoteView(Object* self, Sel, bool save);
void noteDidCancel(Object* self, Sel, Object* button);
void noteDidSave(Object* self, Sel, Object* button);
// The library's own text view class "NoteView" (NoteView.cpp), registered at load.
void registerNoteViewClass();

// Social.cpp
void activatorFacebook(Object* self, Sel);
void activatorTweet(Object* self, Sel);

} // namespace ombrel::widgets
