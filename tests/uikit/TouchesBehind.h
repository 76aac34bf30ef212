#pragma once
// A view that counts every touch message that reaches it: put behind a control, it shows whether
// the control kept its touches or let them climb the responder chain.

#include "platform/runtime/Runtime.h"
#include "platform/uikit/View.h"

namespace uikittest {

struct TouchesBehind {
    static int& count()
    {
        static int n = 0;
        return n;
    }
    static void heard(runtime::Object*, runtime::Sel, runtime::Object*, runtime::Object*) { ++count(); }
    // A full-screen view of the counting class ("TouchesBehindView").
    static runtime::Ref<uikit::View> make()
    {
        static runtime::Class* cls = (uikit::viewClass(), runtime::ClassBuilder("TouchesBehindView", "UIView"))
                                         .instancesOf<uikit::View>()
                                         .method("touchesBegan:withEvent:", &heard)
                                         .method("touchesMoved:withEvent:", &heard)
                                         .method("touchesEnded:withEvent:", &heard)
                                         .method("touchesCancelled:withEvent:", &heard)
                                         .registerClass();
        (void)cls;
        return uikit::View::make("TouchesBehindView", quartz::makeRect(0, 0, 320, 480));
    }
};

} // namespace uikittest
