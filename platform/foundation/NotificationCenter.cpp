/*
 * Registers the NSNotification runtime class so that post can allocate Notification objects, and
 * keeps every observer as an entry in one vector that post walks in registration order, matching
 * each entry's name and sender filters. Both removeObserver calls only mark entries, and the
 * vector is compacted only when the outermost post ends. Observers can therefore add or remove
 * observers during delivery without disturbing the indices being walked. Selector observers are
 * held weakly and are marked removed once found gone.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>

namespace foundation {

namespace {
// Runs during static initialisation, so lookUpClass in post finds NSNotification and alloc yields
// a Notification.
[[maybe_unused]] const bool g_registered = [] {
    runtime::ClassBuilder("NSNotification", "NSObject").instancesOf<Notification>().registerClass();
    return true;
}();
} // namespace

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter* center = new NotificationCenter; // lives as long as the process
    return *center;
}

void NotificationCenter::addObserver(runtime::Object* observer, runtime::Sel selector, std::optional<std::string> name, runtime::Object* object)
{
    if (!observer || !selector)
        return;
    // A null observer or selector is ignored. The token is used up even though it is not returned,
    // so tokens stay distinct across both kinds. hasObject keeps "every sender" apart from a
    // sender whose weak reference has since gone null.
    m_entries.push_back({ m_nextToken++, observer, true, selector, {}, std::move(name), object, object != nullptr });
}

int NotificationCenter::addObserver(std::optional<std::string> name, runtime::Object* object, Callback callback)
{
    int token = m_nextToken++;
    // Callback entries have hasObserver false, so removeObserver(Object*) never touches them; only
    // their token removes them.
    m_entries.push_back({ token, nullptr, false, {}, std::move(callback), std::move(name), object, object != nullptr });
    return token;
}

void NotificationCenter::removeObserver(runtime::Object* observer)
{
    // Also marks every selector entry whose observer has already expired, whatever the argument.
    for (Entry& e : m_entries)
        if (e.hasObserver && (e.observer.get() == observer || !e.observer))
            e.removed = true;
}

void NotificationCenter::removeObserver(int token)
{
    for (Entry& e : m_entries)
        if (e.token == token)
            e.removed = true;
}

void NotificationCenter::post(const std::string& name, runtime::Object* object, Value userInfo)
{
    if (m_listener)
        m_listener(name, object);
    auto note = runtime::alloc(runtime::lookUpClass("NSNotification"));
    auto* n = static_cast<Notification*>(note.get());
    n->name = name;
    n->object = object;
    n->userInfo = std::move(userInfo);

    // Observers may add or remove observers while they are called: walk by index over the
    // entries that existed when the post began, and compact only when no post is running.
    ++m_posting;
    // Entries appended during delivery lie beyond count and are not called by this post. A
    // push_back may also move the vector, leaving e dangling after the call, which is why the
    // selector and callback are copied first.
    std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = m_entries[i];
        if (e.removed || (e.name && *e.name != name))
            continue;
        if (e.hasObject && e.object.get() != object)
            continue;
        if (e.hasObserver) {
            // If the observer has expired, the entry is marked here and dropped at compaction.
            runtime::Ref<runtime::Object> observer = e.observer.strong(); // alive while it runs
            if (!observer) {
                e.removed = true;
                continue;
            }
            runtime::Sel sel = e.selector;
            runtime::send(observer, sel, note);
        } else {
            Callback cb = e.callback; // the entry may move while the callback runs
            cb(*n);
        }
    }
    // Nested posts raise m_posting: an observer that posts again sees the inner post end at 1,
    // with no erase, and the outer post compacts.
    if (--m_posting == 0)
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
}

} // namespace foundation
