/*
 * Holds the table of placement boards and drives the slots that show their pieces. A slot finds
 * its board and number by matching its symbol name against the table, and that number picks the
 * piece flag it watches. The flag restores a filled slot straight to a3; otherwise the slot waits
 * on frame 1 until something else plays it from a2.
 */
#include "boards.h"

namespace game {

namespace {
using V = MyVarRecord;
constexpr int kSlotRelease = 10;
}  // namespace

const std::vector<BoardRow>& boards() {
    static const std::vector<BoardRow> rows = {
        {.symbol = "masksBoard",
         .view = "f7",
         .check = 1,
         .pieces = {&V::mask1_hitted, &V::mask2_hitted, &V::mask3_hitted, &V::mask4_hitted, &V::mask5_hitted},
         .solved = &V::Masks_hitted},
        {.symbol = "shapesBoard",
         .view = "f18",
         .check = 2,
         .pieces = {&V::shape1_hitted, &V::shape2_hitted, &V::shape3_hitted, &V::shape4_hitted},
         .solved = &V::Shapes_hitted},
        {.symbol = "eyesBoard",
         .view = "f28",
         .check = 3,
         .pieces = {&V::eye1_hitted, &V::eye2_hitted, &V::eye3_hitted},
         .solved = &V::Eyes_hitted},
        {.symbol = "woodsBoard",
         .view = "f32",
         .check = 4,
         .pieces = {&V::wood1_hitted, &V::wood2_hitted, &V::wood3_hitted, &V::wood4_hitted},
         .solved = &V::Woods_hitted,
         .handOnView = "f1"},  // the exit
    };
    return rows;
}

// Returns a pointer into the static table, which stays valid, or null for a number outside 1 to 4.
const BoardRow* boardByCheck(int check) {
    for (const BoardRow& b : boards())
        if (b.check == check) return &b;
    return nullptr;
}

const BoardRow* boardBySymbol(const std::string& symbol) { return rowBySymbol(boards(), symbol); }

// Slots count from 1 but their names start at box2, so the four slots of woodsBoard are box2 to
// box5.
std::string slotSymbol(const BoardRow& board, int k) {
    return std::string(board.symbol) + ".box" + std::to_string(k + 1);
}

void SlotClip::setup() {
    if (!symbol()) return;
    for (const BoardRow& b : boards())
        for (int k = 1; k <= int(b.pieces.size()); ++k)
            if (symbol()->name == slotSymbol(b, k)) {
                board_ = &b;
                slot_ = k;
            }
    // A clip that matches no slot gets no scripts, so the ones below can use board_ unchecked.
    if (!board_) return;
    addFrameScript(1, [this] {
        stop();
        if (MyVar.*board_->pieces[size_t(slot_ - 1)]) gotoAndStop("a3");
    });
    addFrameScript("a2", [this] { lock(); });
    // On the last piece the lock stays: the compartment's opening, or the escape, takes over.
    addFrameScript(kSlotRelease, [this] {
        if (!(MyVar.*board_->solved)) unlock();
    });
    addFrameScript("a3", [this] { stop(); });
}

}  // namespace game
