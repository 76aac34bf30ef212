#pragma once
// A booted phone for the restyling tests: the stock elements found on screen, the settings changed
// between steps as the settings pane would (every replacement reads them afresh), and the lock
// screen taken away.

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/ImageView.h"
#include "tests/lockview/DeviceFixture.h"
#include <initializer_list>
#include <utility>

namespace appearancetest {

using quartz::Float;
using quartz::Rect;
using runtime::Object;
using runtime::Sel;

struct AppearanceFixture : lockviewtest::DeviceFixture {
    uikit::View* statusBar() const { return find("UIStatusBar"); }
    Object* topBar() const { return runtime::send<Object*>(stockLockView(), Sel("topBar")); }
    Object* dateView() const { return runtime::send<Object*>(stockLockView(), Sel("dateView")); }
    Object* bulletinListView() const;

    // Each pair as `ombrel settings set KEY VALUE`; the replacements see it at their next call.
    void set(std::initializer_list<std::pair<const char*, const char*>> settings);
    // The settings file back to the defaults.
    void resetSettings();
    // Unlocks the phone without a passcode and lets the lock screen animate away.
    void unlock();
};

inline Rect frameOf(Object* view) { return runtime::send<Rect>(view, Sel("frame")); }
inline bool sameRect(Rect a, Rect b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width && a.size.height == b.size.height;
}

} // namespace appearancetest
