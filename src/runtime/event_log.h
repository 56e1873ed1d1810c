// The game's own events as host-neutral lines: what the game traces and each
// change of its document's exposed fields ("name = value"), in order, with no
// time and nothing a host adds. A host keeps one when asked, so the same play
// gives the same lines in the runner, the native window and the phone build.
#pragma once

#include <string>

#include "field_watcher.h"
#include "function.h"

namespace rt {

class EventLog {
public:
    using Sink = rt::Function<void(const std::string&)>;
    explicit EventLog(Sink sink) : sink_(std::move(sink)) {}

    // The document as it stands when the game has started: changes count from here.
    void start(const DisplayObject& document) { watcher_.baseline(document); }
    // A line the game traced.
    void traced(const std::string& line) { sink_(line); }
    // After each display frame: the fields that changed since the last one.
    void afterFrame(const DisplayObject& document) {
        watcher_.check(document, [this](const std::string& name, const std::string& value) {
            sink_(name + " = " + value);
        });
    }

private:
    FieldWatcher watcher_;
    Sink sink_;
};

}  // namespace rt
