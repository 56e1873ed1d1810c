/*
 * Keeps the state of video players that show nothing, and feeds them events. create() gives the
 * game a Player that owns the shared state, while HeadlessVideo holds only weak pointers, so
 * dropping the Player ends its deliveries. Events gather in a queue until deliver() sends them
 * out, after any Ready still owed to new players.
 */
#include "headless_video.h"

#include <algorithm>

#include "hosts/common/trace_text.h"

namespace hosts {

namespace {

class Player : public rt::VideoPlayer {
public:
    Player(std::shared_ptr<HeadlessVideo::PlayerState> state, HeadlessVideo::Trace trace)
        : state_(std::move(state)), trace_(std::move(trace)) {}

    void cueVideoById(const std::string& id) override {
        state_->videoId = id;
        trace_("video cue " + traceText(id));
    }
    void setSize(double w, double h) override {
        state_->width = w;
        state_->height = h;
        trace_("video size " + traceNumber(w) + " " + traceNumber(h));
    }
    // Recorded only: the trace keeps to what the panel's behaviour depends on.
    void setPosition(double x, double y) override {
        state_->x = x;
        state_->y = y;
    }
    void destroy() override {
        // The state is only marked: deliver() skips it from now on, but livePlayers() lists it
        // until the game drops the Player.
        state_->destroyed = true;
        trace_("video destroy");
    }

private:
    std::shared_ptr<HeadlessVideo::PlayerState> state_;
    HeadlessVideo::Trace trace_;
};

}  // namespace

std::unique_ptr<rt::VideoPlayer> HeadlessVideo::create(const std::string& videoId, OnEvent onEvent) {
    trace_("video create " + traceText(videoId));
    auto state = std::make_shared<PlayerState>();
    state->videoId = videoId;
    state->onEvent = std::move(onEvent);
    // The choice is fixed at creation; changing it later does not touch existing players.
    state->readyPending = readyOnCreate_;
    players_.push_back(state);
    return std::make_unique<Player>(std::move(state), trace_);
}

void HeadlessVideo::queueEvent(rt::VideoEvent event, int data) { queued_.emplace_back(event, data); }

void HeadlessVideo::deliver() {
    players_.erase(std::remove_if(players_.begin(), players_.end(), [](const auto& w) { return w.expired(); }),
                   players_.end());
    // A snapshot: handlers may make or drop players while events go out.
    std::vector<std::weak_ptr<PlayerState>> snapshot = players_;
    // Taking the queue first means that an event queued by a handler waits for the next delivery.
    auto events = std::move(queued_);
    queued_.clear();
    for (auto& weak : snapshot) {
        // The locked pointer keeps the state alive while its handler runs, even if that handler
        // drops the player.
        auto p = weak.lock();
        if (!p || p->destroyed || !p->readyPending) continue;
        // Cleared before the call, so Ready is not owed twice.
        p->readyPending = false;
        trace_("video ready");
        if (p->onEvent) p->onEvent(rt::VideoEvent::Ready, 0);
    }
    // Each event is traced once, however many players there are, and reaches all of them before
    // the next event starts.
    for (const auto& [event, data] : events) {
        trace_(event == rt::VideoEvent::Ready   ? std::string("video ready")
               : event == rt::VideoEvent::Error ? "video error " + std::to_string(data)
                                                : "video state " + std::to_string(data));
        for (auto& weak : snapshot) {
            auto p = weak.lock();
            // Checked again for each event, since an earlier handler may have destroyed this
            // player.
            if (p && !p->destroyed && p->onEvent) p->onEvent(event, data);
        }
    }
}

std::vector<std::shared_ptr<const HeadlessVideo::PlayerState>> HeadlessVideo::livePlayers() const {
    std::vector<std::shared_ptr<const PlayerState>> out;
    for (const auto& w : players_)
        if (auto p = w.lock()) out.push_back(p);
    return out;
}

}  // namespace hosts
