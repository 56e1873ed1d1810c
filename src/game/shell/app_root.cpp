/*
 * Starts the outermost clip and keeps it fitted to the stage. Frame 1 hooks resizing, scales the
 * game area and sends one network probe; the first answer settles netStatus, and only a success
 * creates the rating prompt. From then on the prompt calls back here with each outcome. The fields
 * exposed in setup read their values at the moment they are asked, so they follow the play screen
 * and MyVar as these change.
 */
#include "app_root.h"

#include "game/play/game_screen.h"
#include "game/services.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"

namespace game {

void AppRoot::setup() {
    addFrameScript(1, [this] { startUp(); });
    exposeFields();
}

ScreenFlow* AppRoot::gameAll() const { return dynamic_cast<ScreenFlow*>(childByName("gameAll")); }

void AppRoot::startUp() {
    stop();
    // The runtime draws one design unit as one stage pixel from the top-left
    // corner; all scaling is ours.
    theStage().root().addEventListener(rt::EventType::Resize, "resizeBg", [this](rt::Event&) { resizeBg(); });
    scaleSetting();
    urlPath = platform().setting("urlPath");
    netStatus = 0;
    // The handlers must be attached before the request goes out, since an answer that finds them
    // detached is dropped.
    checkNetStatus();
    rt::HttpRequest probe;
    probe.url = urlPath;
    probe.timeoutMs = numberSetting("probeTimeoutMs", 5000);
    probe.discardBody = true;  // any complete response is success; its body is never read
    // The answer may arrive after this clip is gone. The weak pointer lets the callback notice
    // that before it touches any member.
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    platform().httpGet(probe, [this, alive](const rt::HttpResult& r) {
        if (alive.expired() || !probeHandlersAttached_) return;
        if (r.ok) checkConnection();
        else failureConnection();
    });
    wthrw = false;
    sndVar = false;
    sw_view = false;
}

void AppRoot::resizeBg() { scaleSetting(); }

// The game area is stretched to the stage on each axis: no bars, no kept aspect.
void AppRoot::scaleSetting() {
    DisplayObject* game1 = childByName("game1");
    ScreenFlow* flow = gameAll();
    if (!game1 || !flow) return;
    // The bounds are taken in the clip's own coordinates, so the scale set by an earlier call does
    // not feed into the next one. A design of 800 by 480 on a stage of 1200 by 600 gives 1.5
    // across and 1.25 down.
    rt::Rect design = game1->bounds(game1);
    // An area without size would make the divisions below meaningless, so the old scale stays.
    if (design.width <= 0 || design.height <= 0) return;
    game1->setScaleX(theStage().width() / design.width);
    game1->setScaleY(theStage().height() / design.height);
    flow->setScaleX(game1->scaleX());
    flow->setScaleY(game1->scaleY());
    flow->setY(0);
    // The dialog is a child of this clip and not of the game area, so it needs the same scale set
    // separately.
    if (ratingDialog_) {
        ratingDialog_->setScaleX(game1->scaleX());
        ratingDialog_->setScaleY(game1->scaleY());
    }
}

void AppRoot::checkNetStatus() { probeHandlersAttached_ = true; }
void AppRoot::remNetStatus() { probeHandlersAttached_ = false; }

void AppRoot::checkConnection() {
    // Only a pending probe can be settled: once netStatus is 1 or 2, a further result changes
    // nothing.
    if (netStatus != 0) return;
    netStatus = 1;
    platform().debugLog("success");
    theStage().trace("probe success");
    ratingGameFun();
}

void AppRoot::failureConnection() {
    if (netStatus != 0) return;
    netStatus = 2;
    platform().debugLog("failure");
    theStage().trace("probe failure");
    remNetStatus();
}

void AppRoot::ratingGameFun() {
    if (rating_) return;  // created at most once
    if (!theStage().library().has("RatingDialog")) return;  // no prompt on this build
    ratingDialog_ = theStage().library().createClip("RatingDialog");
    ratingDialog_->setName("ratingDialog");
    addChild(ratingDialog_);
    RatingPrompt::Config cfg;
    cfg.appId = "";
    cfg.title = "Rate This App";
    cfg.message = "If you like this app, please rate it!";
    cfg.rateLabel = "Rate Now";
    cfg.laterLabel = "Ask Me Later";
    cfg.neverLabel = "Don't ask again";
    // With 2, the first counted use passes silently and the second shows the prompt.
    cfg.usesUntilPrompt = 2;
    cfg.daysUntilPrompt = 0;
    cfg.remindAfterUses = 0;
    rating_ = std::make_unique<RatingPrompt>(cfg, ratingDialog_, [this](RatingPrompt::Outcome o) {
        switch (o) {
            case RatingPrompt::Outcome::DidRate: onDidRate(); break;
            case RatingPrompt::Outcome::DeclinedToRate: onDeclinedToRate(); break;
            case RatingPrompt::Outcome::WillNeverRate: onWillNeverRate(); break;
            case RatingPrompt::Outcome::Displayed: onRateDisplayed(); break;
        }
    });
    // Earlier scaling ran before the dialog existed, so it is repeated to fit the new child.
    scaleSetting();
}

void AppRoot::RatingPopup() {
    // Until the probe has succeeded there is no prompt, and uses up to then are not counted.
    if (rating_) rating_->countUse();
}

void AppRoot::showRatingsPageNow() {
    if (!rating_) return;
    log("showRatingsPageNow");
    rating_->openRatingPage();
}

void AppRoot::onDidRate() {
    if (rating_) rating_->setAutoPrompt(false);
}

void AppRoot::exposeFields() {
    exposeField("netStatus", [this] { return rt::FieldValue(netStatus); });
    exposeField("urlPath", [this] { return rt::FieldValue(urlPath); });
    exposeField("wthrw", [this] { return rt::FieldValue(wthrw); });
    exposeField("sw_view", [this] { return rt::FieldValue(sw_view); });
    exposeField("sndVar", [this] { return rt::FieldValue(sndVar); });
    // The shell's fields by their own names too, so the trace follows them.
    for (const ScreenFlow::Field& sf : ScreenFlow::fields()) {
        // The getter is copied, and the flow is looked up on each read, so a missing flow gives an
        // empty value instead of a stale pointer.
        auto get = sf.get;
        exposeField(sf.name, [this, get] {
            ScreenFlow* flow = gameAll();
            return flow ? get(*flow) : rt::FieldValue();
        });
    }
    // rating_ stays null when the probe fails or the library has no dialog, and that reads as
    // false.
    exposeField("ratingShowing", [this] { return rt::FieldValue(rating_ && rating_->showing()); });
    // The held items in the bar's order, while there is a play screen.
    exposeField("held", [this] {
        ScreenFlow* flow = gameAll();
        GameScreen* play = flow ? flow->games() : nullptr;
        std::optional<rt::FieldValue> held = play ? play->field("held") : std::nullopt;
        // No flow, no play screen and no such field all read as an empty string, so the field
        // keeps one type.
        return held ? *held : rt::FieldValue(std::string());
    });
    // Every field of MyVar, by its own name.
    for (const FlagEntry& f : progressFlags()) {
        // The member pointer is captured, not the flag's value, so each read sees the current
        // state.
        bool MyVarRecord::*field = f.field;
        exposeField(f.name, [field] { return rt::FieldValue(MyVar.*field); });
    }
    exposeField("gcount", [] { return rt::FieldValue(MyVar.gcount); });
    exposeField("IsClick", [] { return rt::FieldValue(MyVar.IsClick); });
    exposeField("cframe", [] { return rt::FieldValue(MyVar.cframe); });
    exposeField("Minutes", [] { return rt::FieldValue(MyVar.Minutes); });
    exposeField("Seconds", [] { return rt::FieldValue(MyVar.Seconds); });
    exposeField("MilliSeconds", [] { return rt::FieldValue(MyVar.MilliSeconds); });
    exposeField("FinalGameScore", [] { return rt::FieldValue(MyVar.FinalGameScore); });
}

}  // namespace game
