#include "classes.h"

#include <utility>

#include "game/extras/more_games_panel.h"
#include "game/extras/walkthrough_player.h"
#include "game/play/game_screen.h"
#include "game/room/room_classes.h"
#include "game/services.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/shell/volume_panel.h"
#include "game/sound_maker.h"
#include "runtime/function.h"

namespace game {

void registerGameClasses(rt::SymbolLibrary& library) {
    registerRoomClasses(library);
    library.registerClass("AppRoot", [] { return std::make_shared<AppRoot>(); });
    library.registerClass("ScreenFlow", [] { return std::make_shared<ScreenFlow>(); });
    library.registerClass("VolumePanel", [] { return std::make_shared<VolumePanel>(); });
    library.registerClass("GameScreen", [] { return std::make_shared<GameScreen>(); });
    library.registerClass("MoreGamesPanel", [] { return std::make_shared<MoreGamesPanel>(); });
    library.registerClass("WalkthroughPlayer", [] { return std::make_shared<WalkthroughPlayer>(); });
}

std::shared_ptr<SoundMaker> makeGameSounds(rt::Platform& platform, rt::Function<void()> musicReady) {
    auto maker = std::make_shared<SoundMaker>(platform);
    maker->onMusic = [musicReady] {
        services().musicPending = false;
        if (musicReady) musicReady();
    };
    services().musicPending = true;
    return maker;
}

void registerGameSounds(rt::Stage& stage, rt::Platform& platform, rt::Function<void()> musicReady) {
    auto maker = makeGameSounds(platform, std::move(musicReady));
    rt::DisplayObject& root = stage.root();
    rt::Stage* st = &stage;
    root.addEventListener(rt::EventType::EnterFrame, "renderSounds", [maker, &root, st](rt::Event&) {
        if (st->catchingUp()) return;  // one slice a host step
        if (maker->step()) root.removeEventListener(rt::EventType::EnterFrame, "renderSounds");
    });
}

void buildSymbolsInFrames(rt::Stage& stage) {
    rt::DisplayObject& root = stage.root();
    const rt::SymbolLibrary& library = stage.library();
    rt::Stage* st = &stage;
    root.addEventListener(rt::EventType::EnterFrame, "buildSymbols", [&root, &library, st](rt::Event&) {
        if (st->catchingUp()) return;
        if (library.buildPending(kSymbolsPerFrame) == 0)
            root.removeEventListener(rt::EventType::EnterFrame, "buildSymbols");
    });
}

void startApp(rt::Stage& stage, rt::Platform& platform) {
    services().stage = &stage;
    services().platform = &platform;
    auto root = stage.library().createClip("AppRoot");
    root->setName("root");
    stage.setDocument(root);
}

}  // namespace game
