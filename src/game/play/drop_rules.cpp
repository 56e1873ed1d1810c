/*
 * Holds the table of which held item works in which view, and builds the child names that
 * GameScreen looks up in a target. GameScreen runs through the rows when a drag ends and passes
 * those matching the view and item to ruleFires, which reads the remaining columns as conditions
 * and effects.
 */
#include "drop_rules.h"

#include "game/room/boards.h"

namespace game {

namespace {
using V = MyVarRecord;
// numbered("Mask", 5) gives "Mask1" to "Mask5"; these must equal the names of the held icons.
std::vector<std::string> numbered(const char* stem, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
    return out;
}
// A board's piece flags in slot order, from the boards' own table.
std::vector<bool MyVarRecord::*> pieces(int check) {
    // Sharing the board's own flags means a drop sets exactly what checkfun later tests. An
    // unknown number gives an empty list, and such a rule has no slot to fill.
    const BoardRow* b = boardByCheck(check);
    return b ? b->pieces : std::vector<bool MyVarRecord::*>{};
}
}  // namespace

const std::vector<DropRule>& dropRules() {
    // Built on the first call, when pieces can already ask for the boards. In a Slots row the
    // number given to pieces and the last column must agree, or a drop would fill one board and
    // check another. The f30 rows each need their own frame, 1 to 3, so the liquids only work in
    // that order.
    static const std::vector<DropRule> rows = {
        {"f5", {"Key1"}, DropKind::Single, "a1", 0, "", nullptr, nullptr, "mchit1", "", {&V::key1_hitted}, 0},
        {"f7", numbered("Mask", 5), DropKind::Slots, nullptr, 1, "", nullptr, nullptr, "mchit1", "", pieces(1), 1},
        {"f10", {"Screwdriver"}, DropKind::Single, nullptr, 1, "", nullptr, nullptr, "mchit1", "box2",
         {&V::screwdriver_hitted}, 0},
        {"f14", {"Hairpin1"}, DropKind::Single, nullptr, 1, "", nullptr, nullptr, "mchit1", "box2",
         {&V::hairpin_hitted}, 0},
        {"f16", {"Scissors"}, DropKind::Single, "a1", 0, "", nullptr, nullptr, "mchit1", "", {&V::scissors_hitted}, 0},
        {"f18", numbered("Shape", 4), DropKind::Slots, nullptr, 1, "", nullptr, nullptr, "mchit1", "", pieces(2), 2},
        {"f20", {"Brush"}, DropKind::Areas, nullptr, 2, "", nullptr, &V::Move6, "", "",
         {&V::brush1_hitted, &V::brush2_hitted, &V::brush3_hitted, &V::brush4_hitted, &V::brush5_hitted,
          &V::brush6_hitted, &V::brush7_hitted, &V::brush8_hitted, &V::brush9_hitted},
         0},
        {"f26", {"Coin"}, DropKind::Single, nullptr, 1, "", nullptr, nullptr, "mchit1", "box2", {&V::coin_hitted}, 0},
        {"f28", numbered("Eye", 3), DropKind::Slots, nullptr, 1, "", nullptr, nullptr, "mchit1", "", pieces(3), 3},
        {"f30", {"Liquid1"}, DropKind::Single, nullptr, 1, "blue", &V::liquid1_hitted, nullptr, "blue.mchit1", "blue",
         {&V::liquid1_hitted}, 0},
        {"f30", {"Liquid2"}, DropKind::Single, nullptr, 2, "green", &V::liquid2_hitted, nullptr, "green.mchit1",
         "green", {&V::liquid2_hitted}, 0},
        {"f30", {"Liquid3"}, DropKind::Single, nullptr, 3, "red", &V::liquid3_hitted, nullptr, "red.mchit1", "red",
         {&V::liquid3_hitted}, 0},
        {"f32", numbered("Wood", 4), DropKind::Slots, nullptr, 1, "", nullptr, nullptr, "mchit1", "", pieces(4), 4},
    };
    return rows;
}

// Slots count from 1 but their clips start at box2, so slot 1 is "box2" and slot 4 is "box5".
std::string slotPath(int k) { return "box" + std::to_string(k + 1); }
std::string areaPath(int k) { return "b" + std::to_string(k); }
// The number appears twice: area 3 is hit through "b3.mchit3".
std::string areaHitPath(int k) { return "b" + std::to_string(k) + ".mchit" + std::to_string(k); }

}  // namespace game
