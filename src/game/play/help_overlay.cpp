// The help overlay and the panels it opens: instructions, the category menu,
// the catalogue and the walkthrough. The game stays paused under all of them.
//
// Opening a panel disarms the overlay's buttons in the same step, so a second
// quick tap cannot close the overlay (and unpause the game) under a panel
// still sliding in; closing a panel back to the overlay arms them again.
#include "game/extras/more_games_panel.h"
#include "game/extras/walkthrough_player.h"
#include "game/play/game_screen.h"
#include "game/services.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "runtime/tween.h"

namespace game {

namespace {
// The y of each panel in use and at rest. The category menu is parked at a positive y, the
// catalogue and the instructions at a negative one, so they come in from opposite sides.
constexpr double kCategoryShownY = 0, kCategoryParkedY = 600;
constexpr double kCatalogueShownY = 0, kCatalogueParkedY = -600;
constexpr double kInstructionsShownY = 0, kInstructionsParkedY = -470;

// The handler string is the listener's key for arming and disarming. A null action stands for the
// mute, which belongs to ScreenFlow and so cannot be a GameScreen member pointer.
struct HelpButton {
    const char* button;
    const char* handler;
    void (GameScreen::*action)();
};

void muteFromHelp(GameScreen& gs) {
    if (ScreenFlow* f = gs.flow()) f->muteFun();
}
}  // namespace

// The overlay's buttons and what each does.
static const HelpButton kHelpButtons[] = {
    {.button = "clsBtn", .handler = "helpClsFunc", .action = &GameScreen::helpClsFunc},
    {.button = "musicMc", .handler = "musicFunc", .action = nullptr},
    {.button = "mgame", .handler = "mgamesfun", .action = &GameScreen::mgamesfun},
    {.button = "instMc", .handler = "instFunc", .action = &GameScreen::instFunc},
    {.button = "wthrwMc", .handler = "wthrwfun", .action = &GameScreen::wthrwfun},
};

// Called when the overlay opens and again when a panel hands control back to it. The loop adds its
// listeners itself instead of using tap, because tap would call through the null action of the
// mute button.
void GameScreen::armHelpButtons() {
    DisplayObject* help = childByName("HelpMc");
    if (!help) return;
    for (const HelpButton& b : kHelpButtons) {
        DisplayObject* button = help->childByName(b.button);
        if (!button) continue;
        button->setButtonMode(true);
        button->setMouseChildren(false);
        auto action = b.action;
        button->addEventListener(rt::EventType::Tap, b.handler, [this, action](rt::Event&) {
            if (action) (this->*action)();
            else muteFromHelp(*this);
        });
    }
}

// Must go through the same table as armHelpButtons, since listeners are removed by name. A button
// missing from the overlay is skipped by untap.
void GameScreen::disarmHelpButtons() {
    DisplayObject* help = childByName("HelpMc");
    if (!help) return;
    for (const HelpButton& b : kHelpButtons) untap(help->childByName(b.button), b.handler);
}

void GameScreen::helpFunc() {
    ScreenFlow* f = flow();
    if (!f) return;
    // The pause is set before the overlay is looked up, so it holds even when there is no overlay
    // or it is already showing.
    f->Pause = true;
    f->gameDisable = true;
    DisplayObject* help = childByName("HelpMc");
    if (!help || help->visible()) return;  // already up: a panel over it may have its buttons disarmed
    bringToFront(help);
    help->setVisible(true);
    armHelpButtons();
}

void GameScreen::helpClsFunc() {
    ScreenFlow* f = flow();
    if (f) {
        f->Pause = false;
        f->gameDisable = false;
    }
    disarmHelpButtons();
    // Hiding matters beyond looks: helpFunc returns early while the overlay is visible, so without
    // this the next opening would not arm the buttons.
    if (DisplayObject* help = childByName("HelpMc")) help->setVisible(false);
}

// --- instructions -------------------------------------------------------------------

void GameScreen::instFunc() {
    DisplayObject* inst = childByName("instMc");
    if (!inst) return;
    // Disarmed only after the panel is known to exist; otherwise a missing panel would leave the
    // overlay up with dead buttons.
    disarmHelpButtons();
    bringToFront(inst);
    // The sliding panels share one tween slot. Stopping the previous slide keeps two of them from
    // writing y at once, and starting from the current y lets a half-moved panel continue without
    // a jump.
    if (panelTween_) panelTween_->stop();
    panelTween_ = rt::Tween::start(theStage(), inst->self(), "y", rt::Ease::RegularOut, inst->y(),
                                   kInstructionsShownY, 0.2, [this] {
                                       // The close button is armed when the slide in has finished,
                                       // so the closing slide cannot be started while the panel is
                                       // still arriving.
                                       DisplayObject* in = childByName("instMc");
                                       tap(in ? in->childByName("clsBtn") : nullptr, "instMcClsFunc",
                                           &GameScreen::instMcClsFunc);
                                   });
}

void GameScreen::instMcClsFunc() {
    DisplayObject* inst = childByName("instMc");
    if (!inst) return;
    // Removed first, so a second tap during the slide out cannot start it again.
    untap(inst->childByName("clsBtn"), "instMcClsFunc");
    if (panelTween_) panelTween_->stop();
    // The overlay's buttons come back once the panel has gone, not while it still covers them.
    panelTween_ = rt::Tween::start(theStage(), inst->self(), "y", rt::Ease::RegularOut, inst->y(),
                                   kInstructionsParkedY, 0.2, [this] { armHelpButtons(); });
}

// --- the category menu and the catalogue -------------------------------------------------

MoreGamesPanel* GameScreen::catalogue() const { return dynamic_cast<MoreGamesPanel*>(childByName("moreMc")); }

// Runs once from startUp, and these listeners are not removed when the panels close. Unlike the
// overlay's buttons, they depend on the panels being parked out of reach.
void GameScreen::armCataloguePanels() {
    if (DisplayObject* cat = childByName("catMc")) {
        for (const char* it : {"it1", "it2", "it3", "it4"}) {
            DisplayObject* b = cat->childByName(it);
            if (!b) continue;
            b->setButtonMode(true);
            b->setMouseChildren(false);
            // The part after "it" is the category: "it3" gives "3". It is captured by value, as
            // the loop variable is gone by the time of the tap.
            std::string digit = std::string(it).substr(2);
            b->addEventListener(rt::EventType::Tap, "clickFunc", [this, digit](rt::Event&) { clickFunc(digit); });
        }
        tap(cat->childByName("closeBtn"), "catcloseFunc", &GameScreen::catcloseFunc);
    }
    if (DisplayObject* more = childByName("moreMc")) tap(more->childByName("closeBtn"), "closeFunc", &GameScreen::closeFunc);
}

// No finishing callback is needed, because the menu's buttons are armed from the start. They can
// therefore be tapped during the slide, which is why catcloseFunc and clickFunc stop the tween
// before they move the menu.
void GameScreen::mgamesfun() {
    DisplayObject* cat = childByName("catMc");
    if (!cat) return;
    disarmHelpButtons();
    bringToFront(cat);
    if (panelTween_) panelTween_->stop();
    panelTween_ = rt::Tween::start(theStage(), cat->self(), "y", rt::Ease::RegularOut, cat->y(), kCategoryShownY, 0.1);
}

void GameScreen::catcloseFunc() {
    // A slide left running would pull the menu back to its shown position after it had been
    // parked.
    if (panelTween_) panelTween_->stop();
    if (DisplayObject* cat = childByName("catMc")) cat->setY(kCategoryParkedY);
    // The menu jumps away without a slide, so the overlay is uncovered at once and its buttons can
    // be armed right here.
    armHelpButtons();
}

void GameScreen::clickFunc(const std::string& digit) {
    // The chosen category is stored before Main() is called on the panel.
    str = digit;
    if (MoreGamesPanel* more = catalogue()) more->Main();
    if (panelTween_) panelTween_->stop();  // the menu may still be sliding in
    if (DisplayObject* cat = childByName("catMc")) cat->setY(kCategoryParkedY);
    // Looked up by name again because catalogue() is null when moreMc is not a MoreGamesPanel; the
    // clip is still brought in then. The overlay's buttons stay disarmed.
    if (DisplayObject* more = childByName("moreMc")) {
        bringToFront(more);
        more->setY(kCatalogueShownY);
    }
}

// Leads back to the category menu, not to the overlay, so the overlay's buttons stay disarmed
// until catcloseFunc. The menu is put in place before the catalogue is parked.
void GameScreen::closeFunc() {
    if (MoreGamesPanel* more = catalogue()) more->remove();
    if (DisplayObject* cat = childByName("catMc")) {
        bringToFront(cat);
        cat->setY(kCategoryShownY);
    }
    if (DisplayObject* more = childByName("moreMc")) more->setY(kCatalogueParkedY);
}

// --- the walkthrough ---------------------------------------------------------------------

WalkthroughPlayer* GameScreen::walkthrough() const {
    return dynamic_cast<WalkthroughPlayer*>(childByName("wthrough1"));
}

void GameScreen::wthrwfun() {
    ScreenFlow* f = flow();
    DisplayObject* panel = childByName("wthrough1");
    if (!f || !panel) return;
    disarmHelpButtons();
    bringToFront(panel);
    panel->setVisible(true);
    DisplayObject* cls = panel->childByName("wclsBtn");
    // Set before opened() is called, which may show the button on its own account; the other order
    // would overwrite that.
    if (cls) cls->setVisible(f->walkLoaded);
    if (WalkthroughPlayer* player = walkthrough()) player->opened();  // may offer the close button without a player
    if (AppRoot* root = appRoot()) root->wthrw = true;
    if (f->sound && f->sc) f->pauseSoundStop();
    if (DisplayObject* pb = childByName("pausebut")) pb->setVisible(false);
    // Hidden directly, not through helpClsFunc, which would also end the pause while the
    // walkthrough is up.
    if (DisplayObject* help = childByName("HelpMc")) help->setVisible(false);
    // Armed even while the button is hidden, so it works as soon as it is shown.
    tap(cls, "wthrwClsFunc", &GameScreen::wthrwClsFunc);
}

// Returns straight to the game: the overlay was hidden when the walkthrough opened, so the pause
// ends here. The overlay's buttons stay disarmed until helpFunc arms them at the next opening.
void GameScreen::wthrwClsFunc() {
    ScreenFlow* f = flow();
    if (!f) return;
    if (f->sound) f->pauseSoundPlay();
    if (AppRoot* root = appRoot()) root->wthrw = false;
    f->Pause = false;
    // The video player is dropped before hideWalkthrough reports the panel closed.
    delVideoFun();
    f->gameDisable = false;
    if (DisplayObject* panel = childByName("wthrough1")) untap(panel->childByName("wclsBtn"), "wthrwClsFunc");
    hideWalkthrough();
}

bool GameScreen::walkthroughVisible() const {
    DisplayObject* w = childByName("wthrough1");
    return w && w->visible();
}

void GameScreen::hideWalkthrough() {
    // The panel is hidden by name first, so this also works when wthrough1 is not a
    // WalkthroughPlayer.
    if (DisplayObject* w = childByName("wthrough1")) w->setVisible(false);
    if (WalkthroughPlayer* player = walkthrough()) player->closed();
}

void GameScreen::delVideoFun() {
    if (WalkthroughPlayer* player = walkthrough()) player->delVideoFun();
}

}  // namespace game
