#include "game_screen.h"

#include "game/services.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "runtime/text_field.h"

namespace game {

std::string twoDigits(int value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

std::string timeText(int countedSeconds) { return twoDigits(countedSeconds / 60) + ":" + twoDigits(countedSeconds % 60); }

void GameScreen::setup() {
    addFrameScript(1, [this] { startUp(); });
}

ScreenFlow* GameScreen::flow() const { return dynamic_cast<ScreenFlow*>(parent()); }

void GameScreen::startUp() {
    stop();
    if (DisplayObject* w = childByName("wthrough1")) w->setVisible(false);
    gtime = rt::Timer::create(theStage(), 1000, 0);
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    gtime->onTick([this, alive] {
        if (!alive.expired()) gtimefun();
    });
    gtime->start();
    ssec.clear();
    smin.clear();
    sec = min = 0;
    if (auto* t = dynamic_cast<rt::TextField*>(childByName("times"))) t->setText("00:00");
    tvar = tvar1 = 0;
}

void GameScreen::gtimefun() {
    ScreenFlow* f = flow();
    if (!f || f->Pause) return;
    ++MyVar.gcount;
    sec = MyVar.gcount % 60;
    min = MyVar.gcount / 60;
    ssec = twoDigits(sec);
    smin = twoDigits(min);
    if (auto* t = dynamic_cast<rt::TextField*>(childByName("times"))) t->setText(smin + ":" + ssec);
}

void GameScreen::callCong() {
    tvar = min * 60000.0;
    tvar1 = tvar + sec * 1000.0;
    MyVar.MilliSeconds = tvar1;
    MyVar.FinalGameScore = true;
    MyVar.Minutes = smin;
    MyVar.Seconds = ssec;
    if (gtime) gtime->stop();
    if (ScreenFlow* f = flow()) f->gotoScreen("cong");
}

bool GameScreen::walkthroughVisible() const {
    DisplayObject* w = childByName("wthrough1");
    return w && w->visible();
}

void GameScreen::hideWalkthrough() {
    if (DisplayObject* w = childByName("wthrough1")) w->setVisible(false);
}

void GameScreen::delVideoFun() {
    // The walkthrough's video player arrives with the walkthrough panel.
}

}  // namespace game
