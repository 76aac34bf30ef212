/*
 * Keeps the process-wide list of numbers being called: dialling appends a number, disconnecting
 * empties the list, and each change is reported to the host's listener when that hook is set.
 */
#include "platform/services/Telephony.h"

namespace services {

namespace {

struct Calls {
    std::vector<std::string> inProgress;
    TelephonyListener listener;
};

Calls& calls()
{
    static Calls* c = new Calls; // lives as long as the process
    return *c;
}

} // namespace

void CTCallDial(const std::string& number)
{
    // Duplicates are kept, so dialling one number twice lists it twice.
    calls().inProgress.push_back(number);
    if (calls().listener.dialled)
        calls().listener.dialled(number);
}

void CTCallListDisconnectAll()
{
    calls().inProgress.clear();
    if (calls().listener.disconnectedAll)
        calls().listener.disconnectedAll();
}

const std::vector<std::string>& callsInProgress() { return calls().inProgress; }

void setTelephonyListener(TelephonyListener l) { calls().listener = std::move(l); }

} // namespace services
