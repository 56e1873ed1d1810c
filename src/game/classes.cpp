#include "classes.h"

#include "art/sounds/sounds.h"
#include "game/play/game_screen.h"
#include "game/services.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/shell/volume_panel.h"

namespace game {

void registerGameClasses(rt::SymbolLibrary& library) {
    library.registerClass("AppRoot", [] { return std::make_shared<AppRoot>(); });
    library.registerClass("ScreenFlow", [] { return std::make_shared<ScreenFlow>(); });
    library.registerClass("VolumePanel", [] { return std::make_shared<VolumePanel>(); });
    library.registerClass("GameScreen", [] { return std::make_shared<GameScreen>(); });
}

void registerGameSounds(rt::Platform& platform) {
    for (const std::string& name : art::soundNames())
        platform.registerSound(name, std::make_shared<rt::PcmSound>(art::renderSound(name)));
}

void startApp(rt::Stage& stage, rt::Platform& platform) {
    services().stage = &stage;
    services().platform = &platform;
    auto root = stage.library().createClip("AppRoot");
    root->setName("root");
    stage.setDocument(root);
}

}  // namespace game
