/*
 * Builds SpringBoard icon views from host classes found by name at run time, each class cached
 * through hostClass in a static pointer of the function that needs it. View classes go through
 * makeDefaultSizeView, which checks that the class is a UIView subclass before allocating and that
 * the initialiser's result is a view afterwards. Other classes go through makeHostObject, which
 * checks only that the class exists. The folder builder chains both: it makes a folder filled with
 * application icons, a folder icon over that folder, and a folder icon view showing that icon.
 */
#include "core/IconServices.h"
#include "core/Services.h"
#include "platform/foundation/Value.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Image.h"

namespace ombrel::services {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

struct Selectors {
    Sel initWithDefaultSize { "initWithDefaultSize" }, setIcon { "setIcon:" }, init { "init" };
    Sel addIcon { "addIcon:" }, setDisplayNameFromRepresentation { "_setDisplayNameFromRepresentation:" };
    Sel initWithFolder { "initWithFolder:" }, setFolderIcon { "setFolderIcon:" }, setImage { "setImage:" };
    Sel setLabelHidden { "setLabelHidden:" }, setShadowsHidden { "setShadowsHidden:" }, setHidden { "setHidden:" };
};
const Selectors& sels()
{
    // Built on the first call; C++ guarantees the static is initialised once, even when first
    // calls race.
    static const Selectors s;
    return s;
}

// An icon view class by name at its default size; the class found is remembered in `cache`.
Ref<uikit::View> makeDefaultSizeView(const char* className, runtime::Class*& cache)
{
    runtime::Class* cls = hostClass(className, cache);
    static runtime::Class* viewClass = nullptr;
    // The || stops at a missing class, so hostClass fills viewClass only when cls exists; the
    // check below relies on that fill.
    if (!cls || !runtime::isSubclassOf(cls, hostClass("UIView", viewClass)))
        return nullptr;
    Ref<Object> fresh = runtime::alloc(cls);
    Object* made = runtime::send<Object*>(fresh.get(), sels().initWithDefaultSize);
    // The initialiser's answer, not the allocated object, is what counts; a nil answer, or one
    // that is not a view, gives nothing.
    if (!made || !runtime::isKindOfClass(made, viewClass))
        return nullptr;
    return Ref<uikit::View>(static_cast<uikit::View*>(made));
}

// A new instance of a host class by name through `initializer`; nothing when the class is missing.
template<class... Args>
Ref<Object> makeHostObject(const char* className, runtime::Class*& cache, Sel initializer, Args... args)
{
    runtime::Class* cls = hostClass(className, cache);
    if (!cls)
        return nullptr;
    Ref<Object> fresh = runtime::alloc(cls);
    // The initialiser's answer is handed back unchecked: nothing from init means nothing here too.
    return Ref<Object>(runtime::send<Object*>(fresh.get(), initializer, args...));
}

} // namespace

Ref<uikit::View> makeApplicationIconView(Object* iconModel, const std::string& bundleID)
{
    // hostClass stores only a class it finds, so while SBIconView is missing the lookup is
    // repeated on every call.
    static runtime::Class* iconViewClass = nullptr;
    Ref<uikit::View> view = makeDefaultSizeView("SBIconView", iconViewClass);
    runtime::send(view.get(), sels().setIcon, applicationIcon(iconModel, bundleID));
    return view;
}

Ref<uikit::View> makeFolderIconView(Object* iconModel, const std::vector<std::string>& bundleIDs, const std::string* displayName)
{
    static runtime::Class* folderClass = nullptr;
    static runtime::Class* folderIconClass = nullptr;
    static runtime::Class* folderIconViewClass = nullptr;
    Ref<Object> folder = makeHostObject("SBFolder", folderClass, sels().init);
    for (const std::string& bundleID : bundleIDs)
        runtime::send(folder.get(), sels().addIcon, applicationIcon(iconModel, bundleID));
    if (displayName) {
        // The default and the current display name both get the same string.
        Value names = Value::dictionary({ { "defaultDisplayName", Value::string(*displayName) }, { "displayName", Value::string(*displayName) } });
        runtime::send(folder.get(), sels().setDisplayNameFromRepresentation, names);
    }
    Ref<Object> folderIcon = makeHostObject("SBFolderIcon", folderIconClass, sels().initWithFolder, folder.get());
    Ref<uikit::View> iconView = makeDefaultSizeView("SBFolderIconView", folderIconViewClass);
    runtime::send(iconView.get(), sels().setFolderIcon, folderIcon.get());
    return iconView;
}

void setFolderArtwork(uikit::View* folderIconView, uikit::Image* background)
{
    runtime::send(runtime::ivarObject(folderIconView, "_iconBackgroundView"), sels().setImage, static_cast<Object*>(background));
    runtime::send(runtime::ivarObject(folderIconView, "_iconForegroundView"), sels().setImage, static_cast<Object*>(nullptr));
}

void setIconLabelHidden(uikit::View* iconView, bool hidden) { runtime::send(iconView, sels().setLabelHidden, hidden); }
void setIconShadowsHidden(uikit::View* iconView, bool hidden) { runtime::send(iconView, sels().setShadowsHidden, hidden); }

void hideIconBadge(uikit::View* iconView, double systemVersion)
{
    const char* field = systemVersion < 6.0 ? "_badgeView" : "_accessoryView";
    runtime::send(runtime::ivarObject(iconView, field), sels().setHidden, true);
}

} // namespace ombrel::services
