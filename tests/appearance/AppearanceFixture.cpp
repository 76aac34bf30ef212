#include "tests/appearance/AppearanceFixture.h"
#include "platform/uikit/Window.h"

namespace appearancetest {

namespace {

uikit::View* findIn(uikit::View* view, const char* className)
{
    if (view->className() == className)
        return view;
    for (auto& sub : view->subviews())
        if (uikit::View* found = findIn(sub.get(), className))
            return found;
    return nullptr;
}

} // namespace

uikit::View* AppearanceFixture::find(const char* className) const
{
    for (uikit::Window* window : device->windows())
        if (uikit::View* found = findIn(window, className))
            return found;
    return nullptr;
}

Object* AppearanceFixture::bulletinListView() const
{
    Object* controller = runtime::send<Object*>(stockLockView(), Sel("bulletinController"));
    return runtime::send<Object*>(controller, Sel("view"));
}

void AppearanceFixture::set(std::initializer_list<std::pair<const char*, const char*>> settings)
{
    for (const auto& [key, value] : settings)
        setSetting(key, value);
}

void AppearanceFixture::resetSettings() { storeSettings(foundation::Value::dictionary()); }

void AppearanceFixture::unlock()
{
    Object* away = runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), Sel("sharedAwayController"));
    runtime::send(away, Sel("unlockWithSound:"), false);
    device->wait(2);
}

} // namespace appearancetest
