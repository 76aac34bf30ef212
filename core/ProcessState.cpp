#include "core/ProcessState.h"

namespace ombrel {

ProcessState& processState()
{
    // Never destroyed: a lock view still up when the process exits must not run its teardown
    // against host objects that static destruction has already taken away.
    static ProcessState* state = new ProcessState;
    return *state;
}

bool forgetSocialSheet(ProcessState& state)
{
    // Moved out before anything is released: a release may run code that looks at the state.
    runtime::Ref<uikit::View> view = std::move(state.socialHostingView);
    runtime::Ref<uikit::ViewController> controller = std::move(state.socialHostingController);
    runtime::Ref<runtime::Object> facebook = std::move(state.facebookSheet);
    runtime::Ref<runtime::Object> twitter = std::move(state.twitterSheet);
    if (view)
        view->removeFromSuperview();
    return view || controller || facebook || twitter;
}

} // namespace ombrel
