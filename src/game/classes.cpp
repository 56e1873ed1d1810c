#include "classes.h"

#include "art/sounds/sounds.h"
#include "game/extras/more_games_panel.h"
#include "game/extras/walkthrough_player.h"
#include "game/play/game_screen.h"
#include "game/room/room_classes.h"
#include "game/services.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/shell/volume_panel.h"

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

void registerGameSounds(rt::Stage& stage, rt::Platform& platform, std::function<void()> musicReady) {
    auto next = std::make_shared<size_t>(0);
    rt::Platform* host = &platform;
    services().musicPending = true;
    rt::DisplayObject& root = stage.root();
    root.addEventListener(rt::EventType::EnterFrame, "renderSounds", [next, host, &root, musicReady](rt::Event&) {
        const auto& all = art::soundNames();  // the music first
        if (*next < all.size()) {
            host->registerSound(all[*next], std::make_shared<rt::PcmSound>(art::renderSound(all[*next])));
            if (*next == 0) {
                services().musicPending = false;
                if (musicReady) musicReady();
            }
            ++*next;
        }
        if (*next >= all.size()) root.removeEventListener(rt::EventType::EnterFrame, "renderSounds");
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
