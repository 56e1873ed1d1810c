// GameScreen (games): the play screen. For now it holds the play timer and the
// win; the views, the inventory bar and the panels come with the room.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/timer.h"

namespace game {

class ScreenFlow;

class GameScreen : public rt::Clip {
public:
    // Play timer
    std::shared_ptr<rt::Timer> gtime;
    int sec = 0;
    int min = 0;
    std::string ssec, smin;
    double tvar = 0, tvar1 = 0;

    void setup() override;
    void gtimefun();
    void callCong();

    // The walkthrough panel (wthrough1), as far as the shell needs it.
    bool walkthroughVisible() const;
    void hideWalkthrough();
    // Drops the walkthrough's video player, if there is one.
    void delVideoFun();

    ScreenFlow* flow() const;

private:
    void startUp();
};

// The time display: whole minutes and seconds, each at least two digits.
std::string timeText(int countedSeconds);
std::string twoDigits(int value);

}  // namespace game
