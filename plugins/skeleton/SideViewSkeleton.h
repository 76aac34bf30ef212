#pragma once
#include <functional>
#include <string>
// The side-view plug-in skeleton: what both delivered plug-ins share, compiled into each bundle. A
// plug-in is a view class whose instance fills a side panel with a list: 220 points wide, as tall
// as the screen below the status bar, a dark translucent background, rows 60 points high. The
// skeleton builds the panel in `init`, keeps its own copy of the settings, listens to the host's
// six notifications and draws the highlight of the touched row itself.
//
// A plug-in reaches the lock view only by messages ("ombrelView" of its window), never by its
// headers: the lock view is another library's.

#include "platform/foundation/Value.h"
#include "platform/runtime/Runtime.h"
#include "platform/uikit/View.h"
#include <string>

namespace plugins {

using quartz::Float;
using quartz::Rect;

// The instance state every plug-in has; a plug-in's own class derives from it and declares its
// fields after these (its main list between `tableView` and `selectedCell` in the runtime's field
// order, which registerSkeletonClass leaves to the plug-in).
class SideView : public uikit::View {
public:
    float version = 0;                     // the system version as a number (5.1, 6.1)
    foundation::Value ombrelSettings;      // the settings copy taken in init; nothing when unreadable
    runtime::Ref<uikit::View> tableView;   // the list filling the panel
    runtime::WeakRef<uikit::View> selectedCell; // the row drawn in the highlight colour

    // The view operations the skeleton adds.
    Rect mainFrame() const;
    void setupTableView();
    void highlightCell(uikit::View* cell);
    void clearHighlight();
    // A list cell made once and reused ("theCell"): value-1 style for the contacts, default for
    // the playlists; styled as every row of a panel is.
    static runtime::Object* dequeueCell(runtime::Object* tableView, std::int32_t style);
    // The lock view, through the lock window's "ombrelView"; nothing before the panel is placed.
    runtime::Object* ombrelView() const;
    // Runs what a row starts (a call, a message, music) through the lock view's allowed-while-locked
    // door ("runLockedAction:perform:"), which may run it now, after the right passcode or never.
    // A lock view without the door runs it at once, as before the door was there.
    void runLockedAction(const std::string& action, std::function<void()> perform) const;
};

// Starts the plug-in's class with the skeleton's operations and fields up to `tableView`; the
// plug-in adds its identity ("identifier", "name"), its own fields (the main list first, then
// `selectedCell` with addSelectedCellField, then the rest) and methods, including "setupArray" and
// the list's sections, rows, cells and selection, and registers it.
runtime::ClassBuilder& startSkeletonClass(runtime::ClassBuilder&);
runtime::ClassBuilder& addSelectedCellField(runtime::ClassBuilder&);

// Colours of the panel (the platform's grey: white level and alpha).
inline constexpr Float kPanelWhite = 0.0f, kPanelAlpha = 0.9f;
inline constexpr Float kSeparatorWhite = 1.0f, kSeparatorAlpha = 0.4f;
inline constexpr Float kCellWhite = 0.0f, kCellAlpha = 0.2f;
inline constexpr Float kHighlightWhite = 0.2f, kHighlightAlpha = 0.2f;
inline constexpr Float kTextWhite = 0.97f, kTextAlpha = 1.0f;
inline constexpr Float kPanelWidth = 220, kRowHeight = 60;

} // namespace plugins
