// Events delivered to display objects, and the listener list each object keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "function.h"
#include "geometry.h"

namespace rt {

class DisplayObject;

enum class EventType : std::uint8_t {
    // Pointer events on the object under the pointer; they bubble to the root.
    Press,
    Release,
    Tap,             // press and release on the same object
    ReleaseOutside,  // to the pressed object when the release lands elsewhere
    Over,
    Out,
    // Stage-wide touch points with ids; delivered to the root only.
    TouchBegin,
    TouchMove,
    TouchEnd,
    // Per display frame, to every object on the stage that listens.
    EnterFrame,
    // Keys and app lifecycle, delivered to the root only.
    KeyDown,
    Activate,    // the app came to the foreground
    Deactivate,  // the app went to the background
    Resize,
    // Text field edits, to the field.
    Change,
    FocusIn,
    FocusOut,
};

const char* eventTypeName(EventType t);

enum class Key : std::uint8_t { None, Back, Tab, Backspace, Enter, Character };

struct Event {
    EventType type = EventType::Press;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    Point stagePoint;
    int touchId = 0;
    Key key = Key::None;
    char32_t character = 0;
    // Set by a listener of a key event when the game consumed it (BACK handled).
    bool handled = false;
    bool propagationStopped = false;
};

using Listener = rt::Function<void(Event&)>;

// Listeners keyed by (type, name), so a handler can be detached by its name the
// way the game's text does ("removeEventListener(CLICK, mv7fun)"). Adding a
// name that is already there for that type replaces nothing and returns false.
// Removing during delivery is safe: a removed listener is never called again.
class ListenerList {
public:
    bool add(EventType type, const std::string& name, Listener fn);
    bool remove(EventType type, const std::string& name);
    void removeAll();
    bool has(EventType type, const std::string& name = {}) const;
    void dispatch(Event& e) const;
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        EventType type;
        std::string name;
        Listener fn;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace rt
