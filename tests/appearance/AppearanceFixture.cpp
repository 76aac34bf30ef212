/*
 * Implements the restyling fixture's helpers: the bulletin list reached through the stock lock
 * view's bulletin controller, settings written one pair at a time, and the unlock sent to the
 * shared away controller.
 */
#include "tests/appearance/AppearanceFixture.h"

namespace appearancetest {

Object* AppearanceFixture::bulletinListView() const
{
    Object* controller = runtime::send<Object*>(stockLockView(), Sel("bulletinController"));
    return runtime::send<Object*>(controller, Sel("view"));
}

void AppearanceFixture::set(std::initializer_list<std::pair<const char*, const char*>> settings)
{
    // Pairs are written in the order given, each by its own setSetting call.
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
