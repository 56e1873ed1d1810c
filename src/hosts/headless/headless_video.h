// The headless stand-in for the remote video player: it plays nothing,
// traces every call, reports Ready at the first delivery after it is made,
// and passes on events a script sends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/function.h"
#include "runtime/platform.h"

namespace hosts {

class HeadlessVideo {
public:
    using Trace = rt::Function<void(const std::string&)>;
    using OnEvent = rt::Function<void(rt::VideoEvent, int)>;

    explicit HeadlessVideo(Trace trace) : trace_(std::move(trace)) {}

    std::unique_ptr<rt::VideoPlayer> create(const std::string& videoId, OnEvent onEvent);
    // Whether new players report Ready by themselves (the default); without,
    // they stay not ready, as offline, until an event is queued.
    void setReadyOnCreate(bool ready) { readyOnCreate_ = ready; }
    // Every player alive and not destroyed gets this event at the next delivery.
    void queueEvent(rt::VideoEvent event, int data);
    // Hands out what is pending: Ready to new players, then queued events.
    void deliver();

    struct PlayerState {
        std::string videoId;  // the last one created or cued
        double width = 0, height = 0, x = 0, y = 0;
        bool readyPending = true;
        bool destroyed = false;
        OnEvent onEvent;
    };
    // The players still held by the game, oldest first.
    std::vector<std::shared_ptr<const PlayerState>> livePlayers() const;

private:
    Trace trace_;
    std::vector<std::weak_ptr<PlayerState>> players_;
    std::vector<std::pair<rt::VideoEvent, int>> queued_;
    bool readyOnCreate_ = true;
};

}  // namespace hosts
