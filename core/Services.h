#pragma once
// The SpringBoard services facade: every SpringBoard-specific message the system sends to the host
// goes through here. Host classes are reached by name at run time (the class found is
// remembered); a missing class, object or method makes the operation do nothing and answer
// nothing, false or zero, as a message to nothing does on the phone.
//
// Plain view and layer messages ("frame", "setHidden:" ...) are the platform's, not SpringBoard's:
// they go through uikit's typed views or the sender's own selector table.

#include "platform/runtime/Class.h"
#include <cstdint>
#include <string>

namespace ombrel::services {

// A host class by name, looked up until found and then remembered in `cache`.
runtime::Class* hostClass(const char* name, runtime::Class*& cache);

// The away controller: SBAwayController sharedAwayController.
runtime::Object* awayController();
// The stock lock view the away controller shows (its "awayView"); nothing while none is up.
runtime::Object* stockLockView();
void cancelDimTimer();
void restartDimTimer();
void unlockWithSound(bool sound);
// Locked with a passcode: an unlock brings up the keypad.
bool isDeviceLocked();
bool playLockSound(); // SBSoundPreferences
// _prewarmCamera, _setupCameraSlideUpAnimation, _translateSlidingViewByY: -600, activateCamera.
void openCamera();
bool isShowingMediaControls();
// Asked only when the away controller answers it.
bool isAndroidLockEnabled();
void showTestBulletin();

// The stock lock view's parts.
runtime::Object* lockBar(runtime::Object* stockView);
runtime::Object* topBar(runtime::Object* stockView);
// The view of the stock lock view's bulletin controller (the notification list).
runtime::Object* bulletinListView(runtime::Object* stockView);
// Forgets the action a tapped bulletin would run after the unlock, so a launch takes its place.
void clearUnlockActionContext(runtime::Object* stockView);

// Applications.
runtime::Object* applicationWithDisplayIdentifier(const std::string& bundleID);
std::string bundleIdentifier(runtime::Object* application);
// Below 6.0 an application launched from the lock screen is pushed on the display stack with its
// display setting 4 off, and withdrawn by clearing its settings and popping it again.
void pushLaunch(runtime::Object* displayStack, runtime::Object* application);
void withdrawLaunch(runtime::Object* displayStack, runtime::Object* application);

// Icons.
// The icon model: the "_iconModel" field of SBIconController's shared instance.
runtime::Object* iconModel();
// The model's icon for an application, nothing for one SpringBoard does not know.
runtime::Object* applicationIcon(runtime::Object* model, const std::string& bundleID);
// The icon an SBIconView shows; nothing for any other view.
runtime::Object* iconOfIconView(runtime::Object* view);
std::string applicationBundleID(runtime::Object* icon);

} // namespace ombrel::services
