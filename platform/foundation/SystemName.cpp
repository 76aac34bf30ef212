#include "platform/foundation/SystemName.h"

namespace foundation {

namespace {

std::string& machine()
{
    static std::string identifier;
    return identifier;
}

} // namespace

void setMachineIdentifier(std::string identifier) { machine() = std::move(identifier); }

SystemName uname()
{
    // The phone's kernel of this era; the node is the phone's own name for itself on a network.
    return { "Darwin", "iPhone", "13.0.0", "Darwin Kernel Version 13.0.0", machine() };
}

} // namespace foundation
