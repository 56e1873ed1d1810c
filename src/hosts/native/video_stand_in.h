// The walkthrough's video player on a desktop: there is no embedded video
// engine, so a stand-in fills the player's area, reports ready at once and,
// when its play control is tapped, opens the video's page in the browser.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/function.h"
#include "runtime/platform.h"

namespace hosts {

// The page a stand-in opens for a video.
std::string videoPageUrl(const std::string& videoId);

// What the stand-ins share with the platform: where they are, and whose
// events are due. Positions and sizes are in stage pixels.
class VideoStandIns {
public:
    using Events = rt::Function<void(rt::VideoEvent, int)>;
    using OpenUrl = rt::Function<bool(const std::string&)>;

    explicit VideoStandIns(OpenUrl open) : open_(std::move(open)) {}

    std::unique_ptr<rt::VideoPlayer> create(const std::string& videoId, Events onEvent);

    // Delivers due events (ready after creation); call between frames.
    void deliver();

    // The topmost visible player under the point, if any takes the press.
    bool claimPress(rt::Point stagePoint);
    // A release after a claimed press: inside the same player it plays.
    void releaseClaimed(rt::Point stagePoint);

    // Draws every visible player over the stage.
    void draw(rt::Canvas& canvas, const rt::Matrix& stageToDevice) const;
    // Changes since the last call that need the window drawn again.
    bool takeChanged();

    struct State {
        std::string videoId;
        rt::Rect area;  // stage pixels; empty until setSize
        bool readyDue = true;
        bool released = false;
        Events onEvent;
    };

private:
    friend class VideoStandIn;
    OpenUrl open_;
    std::vector<std::shared_ptr<State>> players_;
    std::weak_ptr<State> pressed_;
    bool changed_ = false;
};

}  // namespace hosts
