#include "walkthrough_player.h"

#include "game/play/game_screen.h"
#include "game/services.h"
#include "game/shell/screen_flow.h"
#include "game/solver/next_step.h"
#include "game/state/my_var.h"
#include "runtime/text_field.h"

namespace game {

namespace {
constexpr const char* kLoadingText = "Loading the walkthrough video\xE2\x80\xA6";
constexpr const char* kNoVideoText =
    "The walkthrough video cannot load now: it needs a connection. Close this panel and try again later.";
// Beside a step, the same news in a line.
constexpr const char* kLoadingBesideStep = "Loading the video\xE2\x80\xA6 Your next step:";
constexpr const char* kNoVideoBesideStep = "The video needs a connection. Your next step:";

// The next step of a way to the escape from the play as it stands, in words;
// "" when there is none (escaped, or a state the level's model cannot place).
std::string nextStepFrom(const GameScreen& screen) {
    std::vector<std::string> held;
    for (size_t i = 1; i < screen.andInvArray.size(); ++i) held.push_back(screen.andInvArray[i]->name());
    try {
        return solver::nextStep(MyVar, held, screen.currentView());
    } catch (const std::exception& e) {
        theStage().trace(std::string("walkthrough: no next step (") + e.what() + ")");
        return "";
    }
}
}  // namespace

void WalkthroughPlayer::setup() {
    addFrameScript(1, [this] {
        stop();
        if (!my_player) load();
    });
    // After the game area has been laid out again (AppRoot listens first).
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    theStage().root().addEventListener(rt::EventType::Resize, "walkthroughPlace", [this, alive](rt::Event&) {
        if (!alive.expired()) place();
    });
}

void WalkthroughPlayer::load() {
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    my_player = platform().createVideoPlayer(platform().setting("walkthroughVideoId"),
                                             [this, alive](rt::VideoEvent e, int data) {
                                                 if (!alive.expired()) onVideoEvent(e, data);
                                             });
    if (!my_player) failed_ = true;  // a host without a player: say so at once
    place();
    showState();
}

void WalkthroughPlayer::onVideoEvent(rt::VideoEvent event, int /*data*/) {
    switch (event) {
        case rt::VideoEvent::Ready:
            if (!ready_) theStage().trace("walkthrough ready");
            ready_ = true;
            failed_ = false;
            if (GameScreen* gs = gameScreenOf(this))
                if (ScreenFlow* f = gs->flow()) f->walkLoaded = true;
            if (wait_) wait_->stop();
            place();
            showState();
            break;
        case rt::VideoEvent::Error:
            if (ready_) break;  // a fault of one video after ready is the player's own to show
            failed_ = true;
            showState();
            break;
        case rt::VideoEvent::StateChange:
            break;
    }
}

void WalkthroughPlayer::opened() {
    theStage().trace("walkthrough opened");
    open_ = true;
    waitedOut_ = false;
    // The game stands still while the panel shows: one step serves the whole opening.
    nextStep_.clear();
    if (!ready_)
        if (GameScreen* gs = gameScreenOf(this)) nextStep_ = nextStepFrom(*gs);
    if (!ready_ && !failed_) {
        std::weak_ptr<DisplayObject> alive = weak_from_this();
        if (wait_) wait_->stop();
        wait_ = rt::Timer::after(theStage(), kReadyWaitMs, [this, alive] {
            if (alive.expired() || !open_ || ready_) return;
            waitedOut_ = true;
            theStage().trace("walkthrough: no player after the wait");
            showState();
        });
    }
    place();
    showState();
}

void WalkthroughPlayer::closed() {
    if (open_) theStage().trace("walkthrough closed");
    open_ = false;
    if (wait_) wait_->stop();
    place();
}

void WalkthroughPlayer::delVideoFun() {
    if (!my_player) return;
    my_player->destroy();
    my_player->cueVideoById(platform().setting("walkthroughVideoId"));
}

// The player covers vLoad's 650 x 450 area in stage pixels while the panel
// shows and the player is ready; otherwise it takes no room at all.
void WalkthroughPlayer::place() {
    if (!my_player) return;
    DisplayObject* area = childByName("vLoad");
    rt::Rect where;  // empty: the player takes no room
    if (open_ && ready_ && area && onStage()) {
        rt::Point topLeft = area->localToGlobal({0, 0});
        rt::Point bottomRight = area->localToGlobal({kVideoWidth, kVideoHeight});
        where = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    // The host hears only of changes.
    if (placed_ && where.x == placedAt_.x && where.y == placedAt_.y && where.width == placedAt_.width &&
        where.height == placedAt_.height)
        return;
    placed_ = true;
    placedAt_ = where;
    if (where.width > 0 && where.height > 0) my_player->setPosition(where.x, where.y);
    my_player->setSize(where.width, where.height);
}

void WalkthroughPlayer::showState() {
    const bool closable = ready_ || failed_ || waitedOut_;
    if (DisplayObject* cls = childByName("wclsBtn")) cls->setVisible(closable);
    const bool stepShown = !ready_ && !nextStep_.empty();
    if (auto* message = dynamic_cast<rt::TextField*>(childByName("message"))) {
        if (ready_) message->setText("");
        else if (stepShown) message->setText(closable ? kNoVideoBesideStep : kLoadingBesideStep);
        else message->setText(closable ? kNoVideoText : kLoadingText);
    }
    if (auto* step = dynamic_cast<rt::TextField*>(childByName("step"))) step->setText(stepShown ? nextStep_ : "");
}

}  // namespace game
