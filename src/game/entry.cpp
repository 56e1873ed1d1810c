#include "entry.h"

#include "art/symbols/symbols.h"
#include "game/classes.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/demo_scene.h"
#include "game/play/play_texts.h"
#include "game/shell/shell_texts.h"

namespace game {

namespace {
// The drawn symbols and the texts placed in them.
rt::SymbolLibrary drawnSymbols() {
    rt::SymbolLibrary l;
    art::defineSymbols(l);
    addTextParts(l, shellTexts());
    addTextParts(l, playTexts());
    return l;
}
}  // namespace

const rt::SymbolLibrary& artLibrary() {
    static const rt::SymbolLibrary lib = drawnSymbols();
    return lib;
}

const rt::SymbolLibrary& library() {
    static const rt::SymbolLibrary lib = [] {
        rt::SymbolLibrary l = drawnSymbols();
        registerGameClasses(l);
        defineDemoSymbols(l);
        return l;
    }();
    return lib;
}

void start(rt::Stage& stage, rt::Platform& platform) {
    // Until the shell's screens are drawn, the hosts show the demo scene.
    if (!stage.library().has("AppRoot")) return startDemo(stage, platform);
    buildSymbolsInFrames(stage);
    registerGameSounds(stage, platform, [&stage] {
        auto* root = dynamic_cast<AppRoot*>(stage.document());
        if (ScreenFlow* flow = root ? root->gameAll() : nullptr) flow->musicReady();
    });
    startApp(stage, platform);
}

void startDemo(rt::Stage& stage, rt::Platform& platform) { startDemoScene(stage, platform); }

}  // namespace game
