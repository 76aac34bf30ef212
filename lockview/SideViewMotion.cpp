// The side views' movements: slid fully in (reveal) or back out (hide) over 0.2 s, each announced to
// the plug-ins by a pair of notifications, and where a panel stands.
//
//   left panel, w wide               right panel, w wide, lock view W wide
//   parked   x = -w                  parked   x = W
//   open     x = 0                   open     x = W - w
//   showing  x > -w                  showing  x < W
//
// "Open" is exactly the revealed position: a panel in mid-movement, or held by the finger, is
// showing but not open.
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/OmbrelView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runtime/Send.h"

namespace ombrel {

using runtime::Object;
using runtime::Sel;

namespace {

constexpr double kSideViewSlideDuration = 0.2;

OmbrelView* self_(Object* o) { return static_cast<OmbrelView*>(o); }

void revealRightViewImp(Object* self, Sel) { self_(self)->revealSideView(SideViewEdge::Right); }
void revealLeftViewImp(Object* self, Sel) { self_(self)->revealSideView(SideViewEdge::Left); }
void hideRightViewImp(Object* self, Sel) { self_(self)->hideSideView(SideViewEdge::Right); }
void hideLeftViewImp(Object* self, Sel) { self_(self)->hideSideView(SideViewEdge::Left); }
bool rightViewOpenImp(Object* self, Sel) { return self_(self)->sideViewOpen(SideViewEdge::Right); }
bool leftViewOpenImp(Object* self, Sel) { return self_(self)->sideViewOpen(SideViewEdge::Left); }
bool rightViewShowingImp(Object* self, Sel) { return self_(self)->sideViewShowing(SideViewEdge::Right); }
bool leftViewShowingImp(Object* self, Sel) { return self_(self)->sideViewShowing(SideViewEdge::Left); }

void post(const char* name, Object* panel) { foundation::NotificationCenter::defaultCenter().post(name, panel); }

} // namespace

uikit::View* OmbrelView::sideView(SideViewEdge edge) const
{
    return (edge == SideViewEdge::Left ? leftSideView : rightSideView).get();
}

void OmbrelView::slideSideView(SideViewEdge edge, bool in, const char* didName)
{
    bool left = edge == SideViewEdge::Left;
    runtime::Ref<uikit::View> panel(sideView(edge));
    // The target comes from the panel's frame now, so a reveal from a half-dragged panel keeps its
    // y, w and h and ends exactly at the open position.
    Rect target = panel ? panel->frame() : Rect {};
    Float W = frame().size.width, w = target.size.width;
    target.origin.x = left ? (in ? 0 : -w) : (in ? W - w : W);
    runtime::WeakRef<OmbrelView> weakSelf(this);
    uikit::View::animate(
        kSideViewSlideDuration, [&] { if (panel) panel->setFrame(target); },
        [weakSelf, edge, didName](bool) {
            OmbrelView* view = weakSelf.get();
            post(didName, view ? view->sideView(edge) : nullptr);
        });
}

void OmbrelView::revealSideView(SideViewEdge edge)
{
    services::cancelDimTimer();
    post("sideViewWillOpen", sideView(edge));
    slideSideView(edge, true, "sideViewDidOpen");
}

void OmbrelView::hideSideView(SideViewEdge edge)
{
    post("sideViewWillClose", sideView(edge));
    (edge == SideViewEdge::Left ? grabLeft : grabRight) = false;
    slideSideView(edge, false, "sideViewDidClose");
}

bool OmbrelView::sideViewOpen(SideViewEdge edge) const
{
    uikit::View* panel = sideView(edge);
    if (!panel)
        return false;
    Rect f = panel->frame();
    return edge == SideViewEdge::Left ? f.origin.x == 0 : f.origin.x == frame().size.width - f.size.width;
}

bool OmbrelView::sideViewShowing(SideViewEdge edge) const
{
    uikit::View* panel = sideView(edge);
    if (!panel)
        return false;
    Rect f = panel->frame();
    return edge == SideViewEdge::Left ? f.origin.x > -f.size.width : f.origin.x < frame().size.width;
}

void OmbrelView::addSideViewMotionMethods(runtime::ClassBuilder& builder)
{
    const LockViewSelectors& ops = lockViewSelectors();
    builder.method(ops.revealRightView.name(), &revealRightViewImp)
        .method(ops.revealLeftView.name(), &revealLeftViewImp)
        .method(ops.hideRightView.name(), &hideRightViewImp)
        .method(ops.hideLeftView.name(), &hideLeftViewImp)
        .method(ops.rightViewOpen.name(), &rightViewOpenImp)
        .method(ops.leftViewOpen.name(), &leftViewOpenImp)
        .method(ops.rightViewShowing.name(), &rightViewShowingImp)
        .method(ops.leftViewShowing.name(), &leftViewShowingImp);
}

} // namespace ombrel
