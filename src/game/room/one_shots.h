// One-shot clips: a single animation from a1 to a3 that happens once, set
// off by their own trigger control or by a drop rule of GameScreen, and
// restored to a3 once their flag is set.
#pragma once

#include <string>
#include <vector>

#include "game/room/object_clip.h"

namespace game {

struct OneShotRow {
    const char* symbol;
    const char* view;  // its close-up
    const char* mirrorIn;
    Flag done;
    const char* trigger = "";  // its trigger control; "" when a drop rule plays it
    StateAnimation animation;
    const char* handOnView = "";  // the resting frame moves the play screen to this view
};

const std::vector<OneShotRow>& oneShots();
const OneShotRow* oneShotBySymbol(const std::string& symbol);

class OneShotClip : public ObjectClip {
public:
    void setup() override;

private:
    const OneShotRow* row_ = nullptr;
};

}  // namespace game
