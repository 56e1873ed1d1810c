// The drop rules: which drop of which item on which target, in which view,
// uses the item. One table, read by GameScreen::bstopdrag.
#pragma once

#include <string>
#include <vector>

#include "game/state/my_var.h"

namespace game {

enum class DropKind {
    Single,  // one flag, one clip plays from a2
    Slots,   // a placement board: the first free slot of the board is filled
    Areas,   // the brush board: every unrevealed area under the icon's pixels
};

struct DropRule {
    const char* view;
    std::vector<std::string> items;
    DropKind kind;
    // Target (the view's box1) condition: a label it must be at, or a frame it must be on (0: none).
    const char* targetLabel;
    int targetFrame;
    // A child of the target that must be at label a1 ("" none), and a flag that must still be false.
    const char* childAtA1;
    bool MyVarRecord::*mustBeFalse;
    // A flag that must be true before the rule is tested at all (nullptr none).
    bool MyVarRecord::*mustBeTrue;
    // Single: the hit shape and the clip that plays, as paths under the target ("" is the target itself).
    const char* hitShape;
    const char* plays;
    // Single: one flag. Slots: the board's flags in slot order. Areas: one flag per area.
    std::vector<bool MyVarRecord::*> flags;
    int groupCheck;  // checkfun1..4, 0 for none
};

const std::vector<DropRule>& dropRules();

// Slot k of a board (1-based) is the target's child box<k+1>; area k of the
// brush board is b<k> with hit shape b<k>.mchit<k>.
std::string slotPath(int k);
std::string areaPath(int k);
std::string areaHitPath(int k);

}  // namespace game
