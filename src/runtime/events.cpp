/*
 * Keeps a list of listeners and delivers events to them in the order they were added. Entries are
 * shared pointers so that a running dispatch can hold them after the list has dropped them; the
 * alive flag, cleared before an entry leaves the list, tells that dispatch of the removal.
 */
#include "events.h"

#include <algorithm>

namespace rt {

const char* eventTypeName(EventType t) {
    switch (t) {
        case EventType::Press: return "press";
        case EventType::Release: return "release";
        case EventType::Tap: return "tap";
        case EventType::ReleaseOutside: return "releaseOutside";
        case EventType::Over: return "over";
        case EventType::Out: return "out";
        case EventType::TouchBegin: return "touchBegin";
        case EventType::TouchMove: return "touchMove";
        case EventType::TouchEnd: return "touchEnd";
        case EventType::EnterFrame: return "enterFrame";
        case EventType::KeyDown: return "keyDown";
        case EventType::Activate: return "activate";
        case EventType::Deactivate: return "deactivate";
        case EventType::Resize: return "resize";
        case EventType::Change: return "change";
        case EventType::FocusIn: return "focusIn";
        case EventType::FocusOut: return "focusOut";
    }
    return "?";
}

bool ListenerList::add(EventType type, const std::string& name, Listener fn) {
    // An unnamed listener is never a duplicate, so several can be added for one type.
    if (!name.empty() && has(type, name)) return false;
    entries_.push_back(std::make_shared<Entry>(Entry{type, name, std::move(fn), true}));
    return true;
}

// An empty name here matches just the unnamed listeners of the type, unlike in has, where it
// matches any name.
bool ListenerList::remove(EventType type, const std::string& name) {
    bool found = false;
    for (auto& e : entries_) {
        if (e->type == type && e->name == name && e->alive) {
            e->alive = false;
            found = true;
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->alive; }),
                   entries_.end());
    return found;
}

void ListenerList::removeAll() {
    // The flags must be cleared first: a dispatch in progress holds its own pointers and would
    // still call these listeners.
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
}

bool ListenerList::has(EventType type, const std::string& name) const {
    for (const auto& e : entries_)
        if (e->alive && e->type == type && (name.empty() || e->name == name)) return true;
    return false;
}

void ListenerList::dispatch(Event& e) const {
    // Deliver to a snapshot: listeners added during delivery wait for the next
    // event, and removed ones are skipped through their alive flag.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& en : entries_)
        if (en->type == e.type) snapshot.push_back(en);
    // The loop walks only the snapshot, so a listener may change entries_ or dispatch again
    // without upsetting the iteration.
    for (const auto& en : snapshot) {
        if (!en->alive) continue;
        Listener fn = en->fn;  // the listener may remove itself and free its entry's function
        fn(e);
    }
}

}  // namespace rt
