// Host clips: a puzzle unsolved on frame 1 and solved on its after frame,
// where it holds the compartment the solution reveals. Boards, code locks,
// the lens board and the cover board are rows of one table.
#pragma once

#include <string>
#include <vector>

#include "game/room/object_clip.h"

namespace game {

struct HostRow {
    const char* symbol;
    const char* view;  // its close-up
    const char* mirrorIn;
    Flag solved;               // the first stage: the after frame is shown
    Flag alsoSolved = nullptr;  // a second flag the first stage needs (lock 4)
    Flag secondStage = nullptr;  // set by the compartment at its first a3
    int afterFrame = 0;          // 0: no after frame (the woods board)
    const char* hosted = "box";  // the compartment's instance name on the after frame
};

const std::vector<HostRow>& hosts();
const HostRow* hostBySymbol(const std::string& symbol);

class HostClip : public ObjectClip {
public:
    void setup() override;

private:
    const HostRow* row_ = nullptr;
};

}  // namespace game
