/*
 * Stands in for embedded video with a drawn panel that opens the video's page elsewhere. create()
 * returns a player object to the caller and keeps its State in players_, so moves, resizes and
 * release made through that object are seen by drawing and hit testing. deliver() sends the ready
 * events and forgets released players. A tap runs in two steps: claimPress() remembers the player
 * hit, then releaseClaimed() opens its page if the release lands inside too.
 */
#include "video_stand_in.h"

#include <algorithm>

namespace hosts {

std::string videoPageUrl(const std::string& videoId) {
    std::string safe;  // an identifier is letters, digits, '-' and '_'; anything else is dropped
    for (char c : videoId)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            safe += c;
    return "https://www.youtube-nocookie.com/watch?v=" + safe;
}

// The caller owns this object while the State is shared with the owner, which must outlive it: the
// destructor still writes to owner_.
class VideoStandIn : public rt::VideoPlayer {
public:
    VideoStandIn(VideoStandIns& owner, std::shared_ptr<VideoStandIns::State> state)
        : owner_(owner), state_(std::move(state)) {}
    ~VideoStandIn() override {
        state_->released = true;
        owner_.changed_ = true;
    }
    // No redraw is asked for, as the panel looks the same whatever the video.
    void cueVideoById(const std::string& id) override { state_->videoId = id; }
    void setSize(double w, double h) override {
        state_->area.width = std::max(0.0, w);
        state_->area.height = std::max(0.0, h);
        owner_.changed_ = true;
    }
    void setPosition(double x, double y) override {
        state_->area.x = x;
        state_->area.y = y;
        owner_.changed_ = true;
    }
    // Playback happens in the browser, so there is nothing here to silence.
    void destroy() override {}

private:
    VideoStandIns& owner_;
    std::shared_ptr<VideoStandIns::State> state_;
};

std::unique_ptr<rt::VideoPlayer> VideoStandIns::create(const std::string& videoId, Events onEvent) {
    auto state = std::make_shared<State>();
    state->videoId = videoId;
    state->onEvent = std::move(onEvent);
    players_.push_back(state);
    return std::make_unique<VideoStandIn>(*this, state);
}

void VideoStandIns::deliver() {
    players_.erase(std::remove_if(players_.begin(), players_.end(), [](const auto& p) { return p->released; }),
                   players_.end());
    // Copy first: a ready handler may create or release players.
    auto players = players_;
    for (const auto& p : players)
        if (p->readyDue && !p->released) {
            // Cleared before the call, so a handler that calls deliver() again does not get the
            // event twice.
            p->readyDue = false;
            if (p->onEvent) p->onEvent(rt::VideoEvent::Ready, 0);
        }
}

bool VideoStandIns::claimPress(rt::Point stagePoint) {
    // Newest first: draw() goes from oldest to newest, so the last one covers the others.
    for (auto it = players_.rbegin(); it != players_.rend(); ++it)
        if (!(*it)->released && (*it)->area.contains(stagePoint)) {
            pressed_ = *it;
            return true;
        }
    return false;
}

void VideoStandIns::releaseClaimed(rt::Point stagePoint) {
    auto p = pressed_.lock();
    // Reset up front so that one press gives at most one opening; the weak pointer yields null if
    // the State is already gone.
    pressed_.reset();
    if (!p || p->released || !p->area.contains(stagePoint)) return;
    open_(videoPageUrl(p->videoId));
    if (p->onEvent) p->onEvent(rt::VideoEvent::StateChange, 1);  // "playing", elsewhere
}

bool VideoStandIns::takeChanged() {
    bool c = changed_;
    changed_ = false;
    return c;
}

void VideoStandIns::draw(rt::Canvas& canvas, const rt::Matrix& stageToDevice) const {
    for (const auto& p : players_) {
        const rt::Rect& r = p->area;
        if (p->released || r.isEmpty()) continue;
        canvas.save();
        canvas.setTransform(stageToDevice);
        rt::Path panel;
        panel.roundRect(r.x, r.y, r.width, r.height, 12, 12);
        canvas.fillPath(panel, rt::Paint::solid(0xFF1F1A17), rt::FillRule::NonZero);

        // An area of 640 by 360 at the origin gives centre (320, 160), radius 57.6 and a caption
        // of 22 with its baseline at 261.6.
        double cx = r.x + r.width / 2, cy = r.y + r.height / 2 - 20;
        double radius = std::min(r.width, r.height) * 0.16;
        rt::Path disc;
        disc.ellipse(cx, cy, radius, radius);
        canvas.fillPath(disc, rt::Paint::solid(0xFFD9573B), rt::FillRule::NonZero);
        rt::Path play;
        play.moveTo(cx - radius * 0.35, cy - radius * 0.5)
            .lineTo(cx + radius * 0.55, cy)
            .lineTo(cx - radius * 0.35, cy + radius * 0.5)
            .close();
        canvas.fillPath(play, rt::Paint::solid(0xFFFFF8EC), rt::FillRule::NonZero);

        rt::TextStyle caption;
        caption.size = std::max(12.0, std::min(22.0, r.width / 28));
        caption.color = 0xFFF3D9B1;
        caption.align = rt::TextAlign::Center;
        canvas.fillText("Tap to watch the walkthrough in your browser", cx, cy + radius + caption.size * 2, caption);
        canvas.restore();
    }
}

}  // namespace hosts
