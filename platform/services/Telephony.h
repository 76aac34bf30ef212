#pragma once
// The phone's telephony calls: dial a number, end every call. A dialled call stays in progress
// until every call is ended; nothing here unlocks or changes the lock screen.
//
// The host hears each dial and each ending through one listener (its event trace); the platform
// cannot know the host.

#include <functional>
#include <string>
#include <vector>

namespace services {

// "CTCallDial": starts a call to the number, as given.
void CTCallDial(const std::string& number);
// "CTCallListDisconnectAll": ends every call in progress.
void CTCallListDisconnectAll();

// The numbers of the calls in progress, oldest first.
const std::vector<std::string>& callsInProgress();

struct TelephonyListener {
    std::function<void(const std::string& number)> dialled;
    std::function<void()> disconnectedAll;
};
void setTelephonyListener(TelephonyListener);

} // namespace services
