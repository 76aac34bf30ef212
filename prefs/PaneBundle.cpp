// OmbrelPrefs.bundle's code: its page classes are registered when the Settings application loads
// the bundle, and taken away with it when it is unloaded.
#include "prefs/ListPages.h"
#include "prefs/SideViewPages.h"
#include "prefs/StrangerPage.h"

namespace ombrel::prefs {
namespace {

[[maybe_unused]] const bool g_registered = registerListPages() && registerSideViewPages() && registerStrangerPage();

} // namespace
} // namespace ombrel::prefs
