// A layer's look that is not animated: rounded corners, clipping to the bounds, the shadow.
#include "platform/quartz/Layer.h"
#include "platform/runtime/Runtime.h"

namespace quartz {

namespace {

using runtime::Object;
using runtime::Sel;

// As in Layer.cpp, the receiver is cast to Layer unchecked, because these implementations are
// registered only on "CALayer". They read and write the Style directly, and no animation touches
// them.
Layer::Style& S(Object* o) { return static_cast<Layer*>(o)->style(); }

// Values are stored exactly as given, with no clamping of radius, opacity or colour components.
Float cornerRadius(Object* o, Sel) { return S(o).cornerRadius; }
void setCornerRadius(Object* o, Sel, Float r) { S(o).cornerRadius = r; }
bool masksToBounds(Object* o, Sel) { return S(o).masksToBounds; }
void setMasksToBounds(Object* o, Sel, bool m) { S(o).masksToBounds = m; }
RGBA shadowColor(Object* o, Sel) { return S(o).shadowColor; }
void setShadowColor(Object* o, Sel, RGBA c) { S(o).shadowColor = c; }
Float shadowOpacity(Object* o, Sel) { return S(o).shadowOpacity; }
void setShadowOpacity(Object* o, Sel, Float f) { S(o).shadowOpacity = f; }
Float shadowRadius(Object* o, Sel) { return S(o).shadowRadius; }
void setShadowRadius(Object* o, Sel, Float r) { S(o).shadowRadius = r; }
Size shadowOffset(Object* o, Sel) { return S(o).shadowOffset; }
void setShadowOffset(Object* o, Sel, Size s) { S(o).shadowOffset = s; }

} // namespace

// Called from layerClass before registerClass, so these methods join "CALayer" with the model
// accessors. Each selector string must match what callers send.
void registerLayerStyleMethods(runtime::ClassBuilder& b)
{
    // Returns nothing; the builder is changed in place and later registered by its caller.
    b.method("cornerRadius", &cornerRadius)
        .method("setCornerRadius:", &setCornerRadius)
        .method("masksToBounds", &masksToBounds)
        .method("setMasksToBounds:", &setMasksToBounds)
        .method("shadowColor", &shadowColor)
        .method("setShadowColor:", &setShadowColor)
        .method("shadowOpacity", &shadowOpacity)
        .method("setShadowOpacity:", &setShadowOpacity)
        .method("shadowRadius", &shadowRadius)
        .method("setShadowRadius:", &setShadowRadius)
        .method("shadowOffset", &shadowOffset)
        .method("setShadowOffset:", &setShadowOffset);
}

} // namespace quartz
