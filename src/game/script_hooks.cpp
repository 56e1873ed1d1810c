/*
 * Finds a progress flag by name and writes it, unless the play screen's input lock is held; a
 * refusal fills `error` and leaves the flag as it was.
 */
#include "script_hooks.h"

#include "game/play/game_screen.h"
#include "game/state/my_var.h"

namespace game {

bool setFlagFromScript(rt::Stage& stage, const std::string& name, bool value, std::string& error) {
    bool* flag = findFlag(MyVar, name);
    if (!flag) {
        error = "no such flag: MyVar." + name;
        return false;
    }
    rt::DisplayObject* doc = stage.document();
    auto* screen = doc ? dynamic_cast<GameScreen*>(doc->findPath("gameAll.games")) : nullptr;
    if (screen && screen->swipe) {
        error = "MyVar." + name + " cannot be set while an object animates (the input lock is held)";
        return false;
    }
    *flag = value;
    return true;
}

}  // namespace game
