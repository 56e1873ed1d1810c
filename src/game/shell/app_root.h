// AppRoot: the outermost clip. It lays the game area out over the stage,
// sends the reachability probe, owns the rating prompt and the flags that the
// rest of the shell shares.
#pragma once

#include <memory>
#include <string>

#include "game/shell/rating_prompt.h"
#include "runtime/clip.h"

namespace game {

class ScreenFlow;

class AppRoot : public rt::Clip {
public:
    // Fields read and written by the rest of the shell.
    int netStatus = 0;  // probe: 0 pending, 1 success, 2 failure
    std::string urlPath;
    bool wthrw = false;    // the walkthrough panel is open
    bool sw_view = false;  // the more-apps page is open
    bool sndVar = false;   // sound stopped for the background; the dialog is due on return

    void setup() override;

    void scaleSetting();
    void resizeBg();
    void checkNetStatus();
    void remNetStatus();
    void checkConnection();
    void failureConnection();
    void ratingGameFun();
    void RatingPopup();
    void showRatingsPageNow();
    void onDidRate();
    void onDeclinedToRate() {}
    void onWillNeverRate() {}
    void onRateDisplayed() {}
    // The app's diagnostic hook: it discards its argument.
    template <typename T>
    void log(const T&) {}

    ScreenFlow* gameAll() const;
    RatingPrompt* ratingPrompt() const { return rating_.get(); }

private:
    void startUp();
    void exposeFields();

    bool probeHandlersAttached_ = false;
    std::unique_ptr<RatingPrompt> rating_;
    std::shared_ptr<rt::Clip> ratingDialog_;
};

}  // namespace game
