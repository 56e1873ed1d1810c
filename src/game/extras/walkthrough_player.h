// WalkthroughPlayer (wthrough1): the panel that shows the walkthrough video.
// Its player is made as the panel is, on every entry to the game screen, so
// that it is usually ready when asked for; it stands exactly over the
// panel's video area `vLoad` while the panel shows, at every layout.
//
// Without a ready player (offline, blocked, still loading) the panel words
// the next step of a way to the escape from the play as it stands, and still
// offers its close button once the load has failed or after a wait: a phone
// without a BACK key must never be stuck in a paused game.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/geometry.h"
#include "runtime/platform.h"
#include "runtime/timer.h"

namespace game {

class WalkthroughPlayer : public rt::Clip {
public:
    static constexpr double kReadyWaitMs = 8000;
    static constexpr double kVideoWidth = 650, kVideoHeight = 450;

    std::unique_ptr<rt::VideoPlayer> my_player;

    void setup() override;

    // The panel has been shown or hidden by GameScreen or the shell.
    void opened();
    void closed();
    // Stops the video, leaving it cued at 1 s for the next opening.
    void delVideoFun();

    bool ready() const { return ready_; }
    bool loadFailed() const { return failed_; }

private:
    bool ready_ = false;
    bool failed_ = false;
    bool open_ = false;
    bool waitedOut_ = false;
    std::string nextStep_;  // worded at each opening while no player is ready
    std::shared_ptr<rt::Timer> wait_;
    bool placed_ = false;
    rt::Rect placedAt_;

    void load();
    void onVideoEvent(rt::VideoEvent event, int data);
    void place();
    void showState();
};

}  // namespace game
