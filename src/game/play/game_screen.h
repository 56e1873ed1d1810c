// GameScreen (games): the play screen. Its frame 1 sets the level up; frames
// 2-34 are the 33 views. It owns navigation (arrows, swipes, hotspots,
// inspect views), the input lock, the inventory bar, its own pickups, drag
// and use of items, the play timer, the help overlay and the win.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/timer.h"

namespace rt {
class Tween;
}

namespace game {

class ScreenFlow;
class AppRoot;
class MoreGamesPanel;
class WalkthroughPlayer;
struct DropRule;
struct InspectRow;

class GameScreen : public rt::Clip {
public:
    // --- navigation and the input lock
    bool swipe = false;  // the input lock is held
    int fingerX = 0, fingerY = 0, touchMoveID = 0;

    // --- play timer
    std::shared_ptr<rt::Timer> gtime;
    int sec = 0;
    int min = 0;
    std::string ssec, smin;
    double tvar = 0, tvar1 = 0;
    std::string str;  // the catalogue category last chosen

    // --- inventory bar
    std::vector<rt::DisplayObject*> invArray;     // slot 0 empty, 1..30 the icons
    std::vector<rt::DisplayObject*> andInvArray;  // slot 0 empty, then the held icons in order of arrival
    double values = 30;
    int invMoveNum = 0;
    int netCnt = 0;
    std::shared_ptr<rt::Timer> binter;
    bool barReady = false;  // the bar's set-up has run

    // --- drag and use
    rt::DisplayObject* curinvMc = nullptr;
    rt::Point h;  // the dragged icon's home slot: where it snaps back to
    std::shared_ptr<rt::Timer> delayTime;

    void setup() override;

    // Views
    std::string currentView() const;
    void gotoView(const std::string& label);
    void gotoFrame(int frame);
    void leftbtnFun();
    void rightbtnFun();
    void downbtnFun();
    void SwipeAndTap();
    void remov();
    void onTouchBegin(const rt::Event& e);
    void onTouchEnd(const rt::Event& e);
    void clsbtnfun();
    // Back to the view an inspect view was opened from (MyVar.cframe).
    void returnToView();
    void lensListRemove();
    void DisabledFunc();
    void EnabledFunc();
    // The content of the current view ("v_<label>"), where its hotspots, pickups and target live.
    rt::DisplayObject* viewContent() const;
    rt::Clip* target() const;  // the view's box1

    // Inventory bar
    rt::Clip* speedControl() const;
    rt::DisplayObject* icon(const std::string& item) const;
    int held() const { return int(andInvArray.size()) - 1; }
    void andInvFunc(rt::DisplayObject* icon);
    void invSpliceFun(rt::DisplayObject* icon);
    void invArrangeFun();
    void invRevArrangeFun();
    void invResetFun(int slot);
    void invMoveFun();
    void barWaitFun();
    void barSetupFun();

    // Drag and use
    void bstartdrag(rt::DisplayObject* icon);
    void bstopdrag();
    void delayFun();
    void Leave();
    void checkfun(int board);

    // Timer, pause, help, win
    void gtimefun();
    void pauseit();
    // Paused by the pause button: its pause screen shows.
    bool pausedByButton() const;
    void playSound(const std::string& name);
    void helpFunc();
    void helpClsFunc();
    void instFunc();
    void instMcClsFunc();
    // The category menu (catMc) and the catalogue panel (moreMc).
    void mgamesfun();
    void catcloseFunc();
    void clickFunc(const std::string& digit);
    void closeFunc();
    MoreGamesPanel* catalogue() const;
    void wthrwfun();
    void wthrwClsFunc();
    WalkthroughPlayer* walkthrough() const;
    void callCong();

    // The walkthrough panel (wthrough1), as far as the shell needs it.
    bool walkthroughVisible() const;
    void hideWalkthrough();
    // Drops the walkthrough's video player, if there is one.
    void delVideoFun();

    ScreenFlow* flow() const;
    AppRoot* appRoot() const;

private:
    void startUp();
    void enterView(const std::string& label);
    void armArrow(const char* name, bool shown, void (GameScreen::*handler)());
    void armHotspots(const std::string& wall);
    void armPickups(const std::string& view);
    void showHeldIcons(const InspectRow* inspected);
    void startPickup(rt::DisplayObject* item, size_t row);
    void registerIcons();
    void lensRuleOnLeaving();
    void swipeTo(const std::string& label);
    bool ruleFires(const DropRule& rule, rt::DisplayObject& iconObj, rt::Clip& box1);
    void useIcon(rt::DisplayObject& iconObj, bool keepHeld);
    void exposeFields();
    void armHelpButtons();
    void disarmHelpButtons();
    void armCataloguePanels();
    void tap(rt::DisplayObject* o, const std::string& handler, void (GameScreen::*fn)());
    void untap(rt::DisplayObject* o, const std::string& handler);

    std::shared_ptr<rt::Tween> panelTween_;  // a help panel sliding in or out
};

// The time display: whole minutes and seconds, each at least two digits.
std::string timeText(int countedSeconds);
std::string twoDigits(int value);

// GameScreen above an object clip: the nearest ancestor that is one.
GameScreen* gameScreenOf(const rt::DisplayObject* o);

}  // namespace game
