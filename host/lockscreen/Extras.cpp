/*
 * Registers the stock lock screen's extra view classes, each only when wanted() asks for it: the
 * wallpaper and charging views as image-view subclasses, the assistant bar as a plain view. The
 * plug-in and camera-preview classes follow. Each installed method looks up its own class once and
 * passes the call to that class's superclass through sendSuper, so the selector exists on the
 * class itself and can be replaced there.
 */
#include "host/SpringBoard.h"
#include "host/lockscreen/Extras.h"
#include "host/lockscreen/Camera.h"
#include "host/lockscreen/Plugins.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/ImageView.h"

namespace host {

using quartz::Rect;
using runtime::Object;
using runtime::Sel;

namespace {

// Its own, so a replacement of the wallpaper's alpha leaves other image views alone.
void wallpaperSetAlpha(Object* self, Sel cmd, quartz::Float alpha)
{
    // Looked up on the first call only; sendSuper then starts the search above SBWallpaperView,
    // reaching UIImageView's setAlpha:.
    static runtime::Class* cls = runtime::lookUpClass("SBWallpaperView");
    runtime::sendSuper(cls, self, cmd, alpha);
}

void reflectionSetImage(Object* self, Sel cmd, Object* image)
{
    static runtime::Class* cls = runtime::lookUpClass("SBBatteryReflectionView");
    runtime::sendSuper(cls, self, cmd, image);
}

Object* assistantInitWithFrame(Object* self, Sel cmd, Rect frame)
{
    static runtime::Class* cls = runtime::lookUpClass("SBAssistantAwayBottomView");
    // A nil result from the superclass init is returned as it is, with nothing styled.
    Object* made = runtime::sendSuper<Object*>(cls, self, cmd, frame);
    if (auto* v = static_cast<uikit::View*>(made)) {
        // With interaction off, touches pass through the bar to the views under it.
        v->setUserInteractionEnabled(false);
        v->setBackgroundColor(uikit::Color::make(0.05f, 0.05f, 0.08f, 0.9f).get()); // the assistant's dark glass
    }
    return made;
}

} // namespace

void registerLockScreenExtras()
{
    if (wanted("SBWallpaperView"))
        runtime::ClassBuilder("SBWallpaperView", "UIImageView")
            .instancesOf<uikit::ImageView>()
            .method("setAlpha:", &wallpaperSetAlpha)
            .registerClass();
    if (wanted("SBBatteryReflectionView"))
        runtime::ClassBuilder("SBBatteryReflectionView", "UIImageView")
            .instancesOf<uikit::ImageView>()
            .method("setImage:", &reflectionSetImage)
            .registerClass();
    if (wanted("SBAssistantAwayBottomView"))
        runtime::ClassBuilder("SBAssistantAwayBottomView", "UIView")
            .instancesOf<uikit::View>()
            .method("initWithFrame:", &assistantInitWithFrame)
            .registerClass();
    // Called outside the three wanted() checks; the plug-in registration decides for its own
    // classes.
    registerPluginClasses();
    registerCameraPreviewClass();
}

} // namespace host
