#include "screen_flow.h"

#include "game/entry.h"
#include "game/play/game_screen.h"
#include "game/services.h"
#include "game/shell/app_root.h"
#include "game/shell/volume_panel.h"
#include "game/state/my_var.h"
#include "runtime/text_field.h"

namespace game {

namespace {

// The controls of each screen: which child, the handler's name, and what a tap does.
struct ScreenControl {
    const char* screen;
    const char* control;
    const char* handler;
    void (*action)(ScreenFlow&);
};

const ScreenControl kControls[] = {
    {"start", "playbtn", "playbtnfn", [](ScreenFlow& f) { f.gotoOnceArtIn("how"); }},
    {"start", "insbtn", "insbtnfn", [](ScreenFlow& f) { f.gotoOnceArtIn("ins"); }},
    {"start", "wmc", "wmcfun",
     [](ScreenFlow& f) {
         if (f.appRoot() && f.appRoot()->netStatus == 1) f.appRoot()->showRatingsPageNow();
     }},
    {"start", "NewAppMc", "NewAppMcfun", [](ScreenFlow& f) {
         // Only a page really shown over the game is one that BACK closes.
         bool shown = platform().openWebView(platform().setting("moreAppsUrl"));
         if (f.appRoot()) f.appRoot()->sw_view = shown;
     }},
    {"how", "skipbtn", "skipFunc", [](ScreenFlow& f) { f.gotoOnceArtIn("game"); }},
    {"ins", "backBut", "backFun", [](ScreenFlow& f) { f.gotoScreen("start"); }},
    {"cong", "plyAgain", "againFunc",
     [](ScreenFlow& f) {
         f.reset();
         f.gotoScreen("start");
     }},
    {"cong", "wmc", "wmcfun",
     [](ScreenFlow& f) {
         if (f.appRoot() && f.appRoot()->netStatus == 1) f.appRoot()->showRatingsPageNow();
     }},
    {"cong", "logoMc", "logoFunc", [](ScreenFlow&) { platform().openUrl(platform().setting("companionGameUrl")); }},
    {"cong", "QuitBtn", "QuitFunc", [](ScreenFlow& f) { f.gamepfun(); }},
};

const char* const kScreens[] = {"start", "how", "ins", "game", "cong"};

}  // namespace

void ScreenFlow::setup() {
    addFrameScript(1, [this] { startUp(); });
    for (const char* label : kScreens)
        if (hasLabel(label)) addFrameScript(label, [this, label] { enterScreen(label); });
    exposeFields();
}

AppRoot* ScreenFlow::appRoot() const { return dynamic_cast<AppRoot*>(parent()); }
GameScreen* ScreenFlow::games() const { return dynamic_cast<GameScreen*>(childByName("games")); }
VolumePanel* ScreenFlow::soundMc() const { return dynamic_cast<VolumePanel*>(childByName("soundMc")); }

void ScreenFlow::startUp() {
    // Touch points are what the runtime delivers already (begin, end, tap).
    if (auto* d = exitBg()) d->setVisible(false);
    soundVolume = 0.5;
    pauseSoundPlay();
    svol = 0.5;
    Pause = false;
    backButOpt = 0;
    gameDisable = false;
    if (VolumePanel* panel = soundMc()) {
        panel->setVisible(false);
        panel->initialise(*this);
    }
    theStage().root().addEventListener(rt::EventType::Deactivate, "sndOff", [this](rt::Event&) { sndOff(); });
    theStage().root().addEventListener(rt::EventType::Activate, "sndOn", [this](rt::Event&) { sndOn(); });
    platform().keepAwake(true);
    theStage().root().addEventListener(rt::EventType::KeyDown, "CheckKeypress", [this](rt::Event& e) { CheckKeypress(e); });
    // The timeline plays on into the title screen, whose entry stops it.
}

void ScreenFlow::gotoScreen(const std::string& label) { gotoAndStop(label); }

// The phone build fetches the room's art while the title shows; should it not
// be in yet, the loading indicator turns until it is.
void ScreenFlow::gotoOnceArtIn(const std::string& label) {
    if (roomArtIn()) return gotoScreen(label);
    afterArt_ = label;
    if (childByName("artLoader")) return;
    auto loader = theStage().library().createClip("ScreenFlow.bLoader");
    loader->setName("artLoader");
    loader->setX(400);
    loader->setY(220);
    addChild(loader);
    const std::string from = screen();
    addEventListener(rt::EventType::EnterFrame, "artWait", [this, from](rt::Event&) {
        if (!roomArtIn()) return;
        removeEventListener(rt::EventType::EnterFrame, "artWait");
        if (DisplayObject* l = childByName("artLoader")) removeChild(l);
        if (screen() == from) gotoScreen(afterArt_);
    });
}

void ScreenFlow::enterScreen(const std::string& label) {
    stop();
    theStage().trace("screen " + label);
    if (label == "start") walkLoaded = false;
    for (const ScreenControl& c : kControls) {
        if (label != c.screen) continue;
        DisplayObject* control = childByName(c.control);
        if (!control) continue;
        control->setButtonMode(true);
        control->setMouseChildren(false);
        auto action = c.action;
        control->addEventListener(rt::EventType::Tap, c.handler, [this, action](rt::Event&) { action(*this); });
    }
    if (label == "cong") {
        // The final time, as the win recorded it.
        if (auto* t = dynamic_cast<rt::TextField*>(findPath("finalTime")))
            t->setText((MyVar.Minutes.empty() ? "00" : MyVar.Minutes) + ":" +
                       (MyVar.Seconds.empty() ? "00" : MyVar.Seconds));
    }
}

void ScreenFlow::reset() {
    MyVar.MilliSeconds = 0;
    MyVar.Minutes = "";
    MyVar.Seconds = "";
    MyVar.IsClick = false;
    MyVar.gcount = 0;
    MyVar.FinalGameScore = false;
    MyVar.resetch();
}

// --- the pause/exit dialog ------------------------------------------------------

void ScreenFlow::wireDialog(bool on) {
    DisplayObject* dialog = exitBg();
    if (!dialog) return;
    DisplayObject* con = dialog->childByName("conBtn");
    DisplayObject* ex = dialog->childByName("exitBtn");
    for (DisplayObject* b : {con, ex}) {
        if (!b) continue;
        b->setButtonMode(true);
        b->setMouseChildren(false);
    }
    if (on) {
        if (con) con->addEventListener(rt::EventType::Tap, "cfun", [this](rt::Event&) { cfun(); });
        if (ex) ex->addEventListener(rt::EventType::Tap, "exitFun", [this](rt::Event&) { exitFun(); });
    } else {
        if (con) con->removeEventListener(rt::EventType::Tap, "cfun");
        if (ex) ex->removeEventListener(rt::EventType::Tap, "exitFun");
    }
}

void ScreenFlow::gamepfun() {
    DisplayObject* dialog = exitBg();
    bool shown = false;
    if (!Pause) {
        shown = true;
        Pause = true;
        if (dialog) {
            bringToFront(dialog);
            dialog->setVisible(true);
        }
        pauseSoundStop();
        wireDialog(true);
    } else if (gameDisable) {
        shown = true;
        if (dialog) {
            bringToFront(dialog);
            dialog->setVisible(true);
        }
        wireDialog(true);
        AppRoot* root = appRoot();
        if (!root || !root->wthrw) {
            pauseSoundStop();
        } else if (screen() == "game" && games()) {
            games()->delVideoFun();
        }
    }
    // Already paused with the game running on: nothing is shown by this call.
    if (shown) theStage().trace("dialog shown");
    else theStage().trace(dialog && dialog->visible() ? "dialog stays" : "dialog not shown: paused");
}

void ScreenFlow::cfun() {
    if (!gameDisable) Pause = false;
    if (!musicHeldOff()) pauseSoundPlay();
    backButOpt = 0;
    if (DisplayObject* dialog = exitBg()) dialog->setVisible(false);
    wireDialog(false);
    theStage().trace("dialog continue");
}

void ScreenFlow::exitFun() {
    theStage().trace("exit");
    platform().exitApp();
}

// --- BACK, background and foreground --------------------------------------------

void ScreenFlow::CheckKeypress(rt::Event& e) {
    if (e.key != rt::Key::Back) return;
    AppRoot* root = appRoot();
    if (!root) return;
    if (root->sw_view) {
        root->sw_view = false;
        e.handled = true;
        platform().closeWebView();
        return;
    }
    // Over the rating prompt, BACK closes the prompt and does nothing else.
    if (RatingPrompt* rating = root->ratingPrompt(); rating && rating->showing()) {
        rating->dismiss();
        e.handled = true;
        return;
    }
    if (root->netStatus == 1 && backButOpt == 0) root->RatingPopup();
    if (backButOpt == 0 && !root->wthrw) {
        backButOpt = 1;
        e.handled = true;
        gamepfun();
    }
    GameScreen* gs = games();
    if (backButOpt == 0 && root->wthrw && screen() == "game" && gs && gs->walkthroughVisible()) {
        root->wthrw = false;
        gs->delVideoFun();
        gs->hideWalkthrough();
        e.handled = true;
        gameDisable = false;
        // Under the dialog (raised by a return from the background) the game
        // stays paused and silent: the dialog's continue resumes it.
        if (DisplayObject* dialog = exitBg(); dialog && dialog->visible()) {
            backButOpt = 1;  // the dialog stays, as if BACK had raised it: the next BACK acts
            return;
        }
        Pause = false;
        pauseSoundPlay();
    }
}

bool ScreenFlow::musicHeldOff() const {
    AppRoot* root = appRoot();
    GameScreen* gs = games();
    return (root && root->wthrw) || (gs && gs->pausedByButton());
}

void ScreenFlow::sndOff() {
    AppRoot* root = appRoot();
    if (root && !root->sndVar) {
        root->sndVar = true;
        pauseSoundStop();
    }
}

void ScreenFlow::sndOn() {
    backButOpt = 0;
    AppRoot* root = appRoot();
    if (root && root->sndVar) {
        root->sndVar = false;
        gamepfun();
        // The dialog the return raised counts as raised by BACK, so the next
        // BACK acts (goes to the system) instead of doing nothing; over the
        // walkthrough it first closes the panel.
        if (DisplayObject* dialog = exitBg(); dialog && dialog->visible() && !root->wthrw) backButOpt = 1;
    }
}

// --- audio --------------------------------------------------------------------------

void ScreenFlow::pauseSoundPlay() {
    if (!sound) return;
    musicOn_ = true;
    if (services().musicPending) return;  // musicReady() starts it
    if (sc) platform().stopSound(sc);
    // The music always starts from its beginning, looping without end.
    sc = platform().playSound("bg", soundVolume, true);
}

void ScreenFlow::pauseSoundStop() {
    if (!sound) return;
    platform().stopAllSounds();
    sc = 0;
    scm = 0;
    musicOn_ = false;
}

void ScreenFlow::musicReady() {
    if (sound && musicOn_ && !sc) pauseSoundPlay();
}

void ScreenFlow::playSound(const std::string& name) {
    theStage().trace("cue " + name);  // what the game asks for, whatever the host can play
    scm = platform().playSound(name, svol, false);
}

void ScreenFlow::muteFun() {
    // The panel pauses the game while it shows and leaves it as it found it:
    // opened over the help overlay, the overlay's pause goes on after it.
    pauseBeforePanel_ = Pause;
    disableBeforePanel_ = gameDisable;
    gameDisable = true;
    Pause = true;
    if (VolumePanel* panel = soundMc()) {
        bringToFront(panel);
        panel->setVisible(true);
    }
}

void ScreenFlow::soundClsFun() {
    gameDisable = disableBeforePanel_;
    Pause = pauseBeforePanel_;
    if (VolumePanel* panel = soundMc()) panel->setVisible(false);
}

void ScreenFlow::setMusicVolume(double v) {
    soundVolume = v;
    if (sc) platform().setSoundVolume(sc, v);
}

void ScreenFlow::setEffectVolume(double v) {
    svol = v;
    if (scm) platform().setSoundVolume(scm, v);
}

const std::vector<ScreenFlow::Field>& ScreenFlow::fields() {
    static const std::vector<Field> table = {
        {"Pause", [](const ScreenFlow& f) { return rt::FieldValue(f.Pause); }},
        {"gameDisable", [](const ScreenFlow& f) { return rt::FieldValue(f.gameDisable); }},
        {"backButOpt", [](const ScreenFlow& f) { return rt::FieldValue(f.backButOpt); }},
        {"walkLoaded", [](const ScreenFlow& f) { return rt::FieldValue(f.walkLoaded); }},
        {"soundVolume", [](const ScreenFlow& f) { return rt::FieldValue(f.soundVolume); }},
        {"svol", [](const ScreenFlow& f) { return rt::FieldValue(f.svol); }},
        {"sound", [](const ScreenFlow& f) { return rt::FieldValue(f.sound); }},
        {"screen", [](const ScreenFlow& f) { return rt::FieldValue(f.screen()); }},
    };
    return table;
}

void ScreenFlow::exposeFields() {
    for (const Field& f : fields()) {
        auto get = f.get;
        exposeField(f.name, [this, get] { return get(*this); });
    }
}

}  // namespace game
