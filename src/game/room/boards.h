// The placement boards: which pieces fill which slots in which order. The
// drop rules, the completion checks and the slot clips all read this table.
#pragma once

#include <string>
#include <vector>

#include "game/room/object_clip.h"

namespace game {

struct BoardRow {
    const char* symbol;  // the board, the view's box1
    const char* view;
    int check;                 // checkfun1 .. checkfun4
    std::vector<Flag> pieces;  // slot k (box<k+1>) is filled when pieces[k-1] is set
    Flag solved;
    const char* handOnView = "";  // where the solution moves the player; "" stays, showing the after frame
};

// The frame a solved board shows, holding what it opens.
inline constexpr int kBoardSolvedFrame = 2;

const std::vector<BoardRow>& boards();
const BoardRow* boardByCheck(int check);
const BoardRow* boardBySymbol(const std::string& symbol);

// A slot of a board: empty at a1, the piece arriving from a2 (lock taken),
// frame 10 gives the lock back while the board is not yet full, a3 at 11.
class SlotClip : public ObjectClip {
public:
    void setup() override;

private:
    const BoardRow* board_ = nullptr;
    int slot_ = 0;  // 1-based
};

// The symbol name of slot k of a board ("masksBoard.box2" for k = 1).
std::string slotSymbol(const BoardRow& board, int k);

}  // namespace game
