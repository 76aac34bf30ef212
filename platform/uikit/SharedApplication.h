#pragma once
// "UIApplication": the program's application object ("sharedApplication", class method Object*()),
// one per process. Of its fields only `_currentBacklightLevel` (float, 0 to 1) is kept: the
// backlight level as the program last heard it, which SpringBoard keeps up to date when it sets
// the backlight (systems before 6.0 offer no other way to read it).

#include "platform/runtime/Object.h"

namespace uikit {

class SharedApplication : public runtime::Object {
public:
    static SharedApplication* shared(); // lives as long as the process

    float currentBacklightLevel = 0.5f;
};

} // namespace uikit
