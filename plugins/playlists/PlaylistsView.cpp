// "PlaylistsView": the playlists side view. The panel lists the names of the device's playlists;
// a tap plays the playlist of that name (looked up again at the tap; all songs when none has it)
// without unlocking.
#include "plugins/PluginIdentifiers.h"
#include "plugins/skeleton/PluginLog.h"
#include "plugins/skeleton/SideViewSkeleton.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Label.h"
#include <vector>

namespace plugins {
namespace {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using Objects = std::vector<Ref<Object>>;

constexpr std::int32_t kDefaultCellStyle = 0;

// Instances come from the class registered at the end of this file, so me() casts each `self`
// back.
class PlaylistsView : public SideView {
public:
    // Names stored by setupArray in library order; row n shows entry n.
    std::vector<std::string> playlists;
};

struct Selectors {
    Sel playlistsQuery { "playlistsQuery" }, songsQuery { "songsQuery" }, collections { "collections" };
    Sel valueForProperty { "valueForProperty:" }, iPodMusicPlayer { "iPodMusicPlayer" };
    Sel setQueueWithItemCollection { "setQueueWithItemCollection:" }, setQueueWithQuery { "setQueueWithQuery:" };
    Sel play { "play" }, row { "row" }, cellForRowAtIndexPath { "cellForRowAtIndexPath:" }, textLabel { "textLabel" };
    Sel allPlaylists { "allPlaylists" }, playMusic { "playMusic:" }, trackDisabled { "trackDisabled" };
};
const Selectors& sels()
{
    // A plain static: the bundle may be unloaded, and its statics go with it (a heap table held by
    // one would be lost at every unload).
    static const Selectors s;
    return s;
}

PlaylistsView* me(Object* o) { return static_cast<PlaylistsView*>(o); }

// Looked up at each call, not cached, unlike the player class in playMusic.
runtime::Class* mediaQueryClass() { return runtime::lookUpClass("MPMediaQuery"); }

// The playlists of a fresh query, in the library's order.
Objects playlistCollections()
{
    // A new query on each call, so the result reflects the library at that moment.
    Object* query = runtime::send<Object*>(mediaQueryClass(), sels().playlistsQuery);
    return runtime::send<Objects>(query, sels().collections);
}

std::string playlistName(Object* playlist)
{
    foundation::Value name = runtime::send<foundation::Value>(playlist, sels().valueForProperty, std::string("name"));
    // A name that is not a string gives an empty text.
    return name.asString() ? *name.asString() : std::string();
}

std::string identifier(Object*, Sel) { return plugins::kPlaylistsIdentifier; }
std::string name(Object*, Sel) { return "Playlists"; }

std::vector<std::string> allPlaylists(Object*, Sel)
{
    std::vector<std::string> names;
    for (const Ref<Object>& playlist : playlistCollections())
        names.push_back(playlistName(playlist.get()));
    return names;
}

// Goes through the allPlaylists selector, so a fresh query fills the rows.
void setupArray(Object* self, Sel) { me(self)->playlists = runtime::send<std::vector<std::string>>(self, sels().allPlaylists); }
// Builds the whole name list only to test whether it is empty.
bool playlistsExist(Object* self, Sel) { return !runtime::send<std::vector<std::string>>(self, sels().allPlaylists).empty(); }

void playMusic(Object*, Sel, std::string wanted)
{
    const Selectors& s = sels();
    // Looked up on the first call and kept in a function static for later calls.
    static runtime::Class* playerClass = nullptr;
    if (!playerClass)
        playerClass = runtime::lookUpClass("MPMusicPlayerController");
    Object* player = runtime::send<Object*>(playerClass, s.iPodMusicPlayer);
    // Looked up by name now: a playlist renamed or deleted since the panel was built plays all songs.
    for (const Ref<Object>& playlist : playlistCollections()) {
        // The first playlist with an exactly equal name wins, so of two playlists with the same
        // name, the earlier in library order plays.
        if (playlistName(playlist.get()) == wanted) {
            runtime::send(player, s.setQueueWithItemCollection, playlist.get());
            runtime::send(player, s.play);
            return;
        }
    }
    // With no match, the queue is a songs query over the whole library.
    runtime::send(player, s.setQueueWithQuery, runtime::send<Object*>(mediaQueryClass(), s.songsQuery));
    runtime::send(player, s.play);
}

std::int32_t numberOfSections(Object*, Sel, Object*) { return 1; }
std::int32_t numberOfRows(Object* self, Sel, Object*, std::int32_t) { return std::int32_t(me(self)->playlists.size()); }

Object* cellForRow(Object* self, Sel, Object* table, Object* indexPath)
{
    Object* cell = SideView::dequeueCell(table, kDefaultCellStyle);
    auto row = std::size_t(runtime::send<std::int32_t>(indexPath, sels().row));
    const auto& playlists = me(self)->playlists;
    // The view is cast to a label without a class check. A row outside the list leaves the cell as
    // dequeued.
    if (auto* title = static_cast<uikit::Label*>(runtime::send<Object*>(cell, sels().textLabel)); title && row < playlists.size())
        title->setText(playlists[row]);
    return cell;
}

void didSelectRow(Object* self, Sel, Object* table, Object* indexPath)
{
    // The name is read back from the cell's label, not from `playlists`, and captured by value for
    // the locked action.
    Object* cell = runtime::send<Object*>(table, sels().cellForRowAtIndexPath, indexPath);
    auto* title = static_cast<uikit::Label*>(runtime::send<Object*>(cell, sels().textLabel));
    runtime::WeakRef<Object> weak(self);
    // The panel is held weakly, so the pending action does not keep it alive. An empty name
    // matches no playlist unless one is unnamed.
    me(self)->runLockedAction("music", [weak, wanted = title ? title->text() : std::string()] {
        runtime::send(weak.get(), sels().playMusic, wanted);
    });
    // trackDisabled is sent right after the action is handed to runLockedAction.
    runtime::send(me(self)->ombrelView(), sels().trackDisabled);
}

// Registers PlaylistsView once, at load, as a UIView subclass with its methods and the `playlists`
// ivar.
[[maybe_unused]] const bool g_registered = [] {
    runtime::ClassBuilder builder("PlaylistsView", "UIView");
    builder.instancesOf<PlaylistsView>();
    startSkeletonClass(builder)
        .method("identifier", &identifier)
        .method("name", &name)
        .method("setupArray", &setupArray)
        .method("allPlaylists", &allPlaylists)
        .method("playlistsExist", &playlistsExist)
        .method("playMusic:", &playMusic)
        .method("numberOfSectionsInTableView:", &numberOfSections)
        .method("tableView:numberOfRowsInSection:", &numberOfRows)
        .method("tableView:cellForRowAtIndexPath:", &cellForRow)
        .method("tableView:didSelectRowAtIndexPath:", &didSelectRow)
        .ivar<&PlaylistsView::playlists>("playlists");
    // The selected-cell field is added last, then the class is registered.
    addSelectedCellField(builder).registerClass();
    return true;
}();

} // namespace
} // namespace plugins
