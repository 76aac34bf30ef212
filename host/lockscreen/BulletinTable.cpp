// The list's views: "SBAwayBulletinListView" (a plain view: its frame, hidden flag and alpha are the
// UIView methods, which the stock lock screen sends through the runtime), its
// "SBAwayBulletinTableView" (vertical scrolling) and "SBAwayBulletinFloatingCell".
#include "host/SpringBoard.h"
#include "host/lockscreen/Bulletins.h"
#include "host/lockscreen/BulletinModel.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>

namespace host {

using quartz::Float;
using quartz::Point;
using runtime::Object;
using runtime::Sel;

namespace {

BulletinTable* table(Object* self) { return static_cast<BulletinTable*>(self); }

bool isScrollingEnabled(Object* self, Sel) { return table(self)->scrollingEnabled; }
void setScrollingEnabled(Object* self, Sel, bool enabled) { table(self)->scrollingEnabled = enabled; }
Point contentOffset(Object* self, Sel) { return { 0, table(self)->contentOffset() }; }
void setContentOffset(Object* self, Sel, Point p) { table(self)->setContentOffset(p.y); }
quartz::Size contentSize(Object* self, Sel) { return { table(self)->bounds().size.width, table(self)->contentHeight() }; }

constexpr char kTableView[] = "SBAwayBulletinTableView";
constexpr char kFloatingCell[] = "SBAwayBulletinFloatingCell";

// Up the responder chain, as any view does: the stock lock view behind still gets every touch.
template<const char* Name>
void passOn(Object* self, Sel cmd, Object* touches, Object* event)
{
    static runtime::Class* cls = runtime::lookUpClass(Name);
    runtime::sendSuper(cls, self, cmd, touches, event);
}

void tableBegan(Object* self, Sel cmd, Object* touches, Object* event)
{
    table(self)->scrollWithTouch(touches, true);
    passOn<kTableView>(self, cmd, touches, event);
}

void tableMoved(Object* self, Sel cmd, Object* touches, Object* event)
{
    table(self)->scrollWithTouch(touches, false);
    passOn<kTableView>(self, cmd, touches, event);
}

void tableEnded(Object* self, Sel cmd, Object* touches, Object* event)
{
    table(self)->tracking = false;
    passOn<kTableView>(self, cmd, touches, event);
}

} // namespace

Float BulletinTable::contentHeight() const { return kBulletinRowHeight * Float(subviews().size()); }

void BulletinTable::setContentOffset(Float y)
{
    quartz::Rect b = bounds();
    const Float most = std::max<Float>(0, contentHeight() - b.size.height);
    b.origin.y = std::clamp<Float>(y, 0, most);
    setBounds(b);
}

// The rows follow the finger (window coordinates): offset = offset at the start - (finger - finger
// at the start). While the table cannot scroll, the start follows the finger, so scrolling enabled
// mid-drag goes on from where the finger is instead of jumping.
void BulletinTable::scrollWithTouch(Object* touches, bool began)
{
    static const Sel anyObject("anyObject"), locationInView("locationInView:");
    const Float y = runtime::send<Point>(runtime::send<Object*>(touches, anyObject), locationInView, static_cast<Object*>(nullptr)).y;
    if (began)
        tracking = true;
    if (!tracking)
        return;
    if (began || !scrollingEnabled || contentHeight() <= bounds().size.height) {
        startFingerY = y;
        startOffset = contentOffset();
        return;
    }
    setContentOffset(startOffset - (y - startFingerY));
}

void registerBulletinViewClasses()
{
    if (wanted("SBAwayBulletinListView"))
        runtime::ClassBuilder("SBAwayBulletinListView", "UIView").instancesOf<uikit::View>().registerClass();
    if (wanted(kTableView))
        runtime::ClassBuilder(kTableView, "UIView")
            .instancesOf<BulletinTable>()
            .method("isScrollingEnabled", &isScrollingEnabled)
            .method("setScrollingEnabled:", &setScrollingEnabled)
            .method("contentOffset", &contentOffset)
            .method("setContentOffset:", &setContentOffset)
            .method("contentSize", &contentSize)
            .method("touchesBegan:withEvent:", &tableBegan)
            .method("touchesMoved:withEvent:", &tableMoved)
            .method("touchesEnded:withEvent:", &tableEnded)
            .method("touchesCancelled:withEvent:", &tableEnded)
            .registerClass();
    if (wanted(kFloatingCell))
        runtime::ClassBuilder(kFloatingCell, "UIView")
            .instancesOf<uikit::View>()
            .method("touchesBegan:withEvent:", &passOn<kFloatingCell>)
            .method("touchesMoved:withEvent:", &passOn<kFloatingCell>)
            .method("touchesEnded:withEvent:", &passOn<kFloatingCell>)
            .method("touchesCancelled:withEvent:", &passOn<kFloatingCell>)
            .registerClass();
}

} // namespace host
