#include "entry.h"

#include <memory>

#include "art/symbols/art_pack.h"
#include "art/symbols/symbols.h"
#include "game/classes.h"
#include "game/start_up_work.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/demo_scene.h"
#include "game/play/play_texts.h"
#include "game/shell/shell_texts.h"

namespace game {

namespace {
// The shell's texts whose symbols `l` holds (`drawn`) or does not hold yet:
// the phone build's how-to-play, instructions and congratulation screens
// come with the room's art.
std::vector<TextPart> shellTextsWhere(const rt::SymbolLibrary& l, bool drawn) {
    std::vector<TextPart> parts;
    for (const TextPart& t : shellTexts())
        if (l.has(t.symbol) == drawn) parts.push_back(t);
    return parts;
}

// The drawn symbols and the texts placed in them (the room's, once its art is in).
void addDrawnSymbols(rt::SymbolLibrary& l) {
    art::defineSymbols(l);
    if (art::kRoomArtBuiltIn) {
        addTextParts(l, shellTexts());
        addTextParts(l, playTexts());
    } else {
        addTextParts(l, shellTextsWhere(l, true));
    }
}

bool workApart = false;
std::unique_ptr<StartUpWork> apartWork;

rt::SymbolLibrary& gameLibrary() {
    static rt::SymbolLibrary lib = [] {
        rt::SymbolLibrary l;
        addDrawnSymbols(l);
        registerGameClasses(l);
        defineDemoSymbols(l);
        return l;
    }();
    return lib;
}
}  // namespace

const rt::SymbolLibrary& artLibrary() {
    static const rt::SymbolLibrary lib = [] {
        rt::SymbolLibrary l;
        addDrawnSymbols(l);
        return l;
    }();
    return lib;
}

const rt::SymbolLibrary& library() { return gameLibrary(); }

bool roomArtIn() { return library().has("GameScreen"); }

bool addRoomArt(const std::uint8_t* bytes, std::size_t size, std::string* why) {
    if (roomArtIn()) return true;
    rt::SymbolLibrary& l = gameLibrary();
    const std::vector<TextPart> lateTexts = shellTextsWhere(l, false);
    if (!art::pack::load(l, bytes, size, why)) return false;
    try {
        addTextParts(l, lateTexts);
        addTextParts(l, playTexts());
    } catch (const std::exception& e) {
        // Symbols the pack was expected to hold are missing; the room cannot be shown.
        if (why) *why = e.what();
        return false;
    }
    return true;
}

void start(rt::Stage& stage, rt::Platform& platform) {
    // Until the shell's screens are drawn, the hosts show the demo scene.
    if (!stage.library().has("AppRoot")) return startDemo(stage, platform);
    auto musicReady = [&stage] {
        auto* root = dynamic_cast<AppRoot*>(stage.document());
        if (ScreenFlow* flow = root ? root->gameAll() : nullptr) flow->musicReady();
    };
    apartWork.reset();
    if (workApart) {
        apartWork = std::make_unique<StartUpWork>(stage.library(), platform, musicReady);
    } else {
        buildSymbolsInFrames(stage);
        registerGameSounds(stage, platform, musicReady);
    }
    startApp(stage, platform);
}

void setStartUpWorkApart(bool apart) { workApart = apart; }

bool stepStartUpWork(std::size_t soundUnits, std::size_t symbols) {
    return apartWork && apartWork->step(soundUnits, symbols);
}

void startDemo(rt::Stage& stage, rt::Platform& platform) { startDemoScene(stage, platform); }

}  // namespace game
