#include "widgets/Widgets.h"

namespace ombrel::widgets {

void activatorTorchToggle(Object*, Sel) { }
void activatorBrightness(Object*, Sel) { }
void brightnessChanged(Object*, Sel, Object*) { }
void destroyBrightnessView(Object*, Sel) { }
void activatorDoNotDisturb(Object*, Sel) { }
void activatorAirplaneMode(Object*, Sel) { }
void activatorWifi(Object*, Sel) { }
void activatorBluetooth(Object*, Sel) { }

} // namespace ombrel::widgets
