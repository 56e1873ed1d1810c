/*
 * Drives puzzle boards from one table, whose rows name a symbol, the flags that record its
 * progress and the frames it may rest on. HostClip::setup() finds the row by the clip's symbol
 * name and attaches scripts to frame 1, the optional middle frame and the after frame. Frame 1
 * reads the flags and jumps on or calls onUnsolved(); the after frame then opens the compartment,
 * settles revealed parts and hides an icon. Flags are read when a frame's script runs, not in
 * setup(), so progress made in between is picked up.
 */
#include "hosts.h"

#include "game/play/game_screen.h"

namespace game {

namespace {
using V = MyVarRecord;
}  // namespace

const std::vector<HostRow>& hosts() {
    // Built on the first call and const from then on, so row_ can point into it for as long as a
    // clip lives.
    static const std::vector<HostRow> rows = {
        {.symbol = "masksBoard",
         .view = "f7",
         .mirrorIn = "main",
         .solved = &V::Masks_hitted,
         .secondStage = &V::Masks1_hitted,
         .afterFrame = 2},
        {.symbol = "shapesBoard",
         .view = "f18",
         .mirrorIn = "f3",
         .solved = &V::Shapes_hitted,
         .secondStage = &V::Shapes1_hitted,
         .afterFrame = 2},
        {.symbol = "eyesBoard",
         .view = "f28",
         .mirrorIn = "f1",
         .solved = &V::Eyes_hitted,
         .secondStage = &V::Eyes1_hitted,
         .afterFrame = 2},
        {.symbol = "woodsBoard", .view = "f32", .mirrorIn = "f1", .solved = &V::Woods_hitted},
        {.symbol = "lensBoard",
         .view = "f14",
         .mirrorIn = "f2",
         .solved = &V::PuzzDone,
         .secondStage = &V::Puzz_Done,
         .afterFrame = 3,
         .hosted = "boxs",
         .midFrame = 2,
         .midFlag = &V::hairpin_hitted},
        {.symbol = "coverBoard",
         .view = "f8",
         .mirrorIn = "f2",
         .solved = &V::Move2,
         .secondStage = &V::Move_2,
         .afterFrame = 2},
        {.symbol = "screwPlate",
         .view = "f10",
         .mirrorIn = "f3",
         .solved = &V::screwdriver_hitted,
         .secondStage = &V::screwdriver1_hitted,
         .afterFrame = 2},
        {.symbol = "bookPages",
         .view = "f22",
         .solved = &V::Move7,
         .afterFrame = 2,
         .hosted = "",
         .setsOnAfter = &V::Clue2_check},
        {.symbol = "coinBoard",
         .view = "f26",
         .mirrorIn = "f2",
         .solved = &V::coin_hitted,
         .afterFrame = 2,
         .hosted = "",
         // Clue 3's digits: once revealed, they rest at once and the clue counts as seen.
         .revealedBy = &V::coin1_hitted,
         .setsOnRevealed = &V::Clue3_check,
         .revealedParts = {"box.num1", "box.num2", "box.num3", "box.num4"}},
        {.symbol = "brushBoard",
         .view = "f20",
         .mirrorIn = "f1",
         .solved = &V::Move6,
         .afterFrame = 2,
         .hosted = "",
         // The painting: once area 6 has taken the Brush, its icon stays hidden.
         .hidesIcon = "Brush",
         .hidesIconWhen = &V::brush6_hitted},
        {.symbol = "codeLock1",
         .view = "f17",
         .mirrorIn = "f2",
         .solved = &V::Check1,
         .secondStage = &V::Check_1,
         .afterFrame = 2},
        {.symbol = "codeLock2",
         .view = "f23",
         .mirrorIn = "f1",
         .solved = &V::Check2,
         .secondStage = &V::Check_2,
         .afterFrame = 2},
        {.symbol = "codeLock3",
         .view = "f27",
         .mirrorIn = "main",
         .solved = &V::Check3,
         .secondStage = &V::Check_3,
         .afterFrame = 2},
        {.symbol = "codeLock4",
         .view = "f31",
         .mirrorIn = "f3",
         .solved = &V::Check4,
         .alsoSolved = &V::Move9,
         .secondStage = &V::Move_9,
         .afterFrame = 2},
    };
    return rows;
}

const HostRow* hostBySymbol(const std::string& symbol) { return rowBySymbol(hosts(), symbol); }

void HostClip::setup() {
    // A clip without a symbol or a row gets no scripts here and keeps row_ null.
    row_ = symbol() ? hostBySymbol(symbol()->name) : nullptr;
    if (!row_) return;
    // Lock 4 is solved only when both Check4 and Move9 are set; rows without alsoSolved need just
    // the first flag.
    auto solved = [this] { return MyVar.*row_->solved && (!row_->alsoSolved || MyVar.*row_->alsoSolved); };
    addFrameScript(1, [this, solved] {
        stop();
        onShown();
        // The middle stage is tested first, even when the puzzle is solved. For the lens board,
        // with hairpin_hitted and PuzzDone both set, frame 1 goes to frame 2, whose script goes on
        // to 3. The woods board has afterFrame 0, so it ends in onUnsolved() whether solved or
        // not.
        if (row_->midFrame > 0 && MyVar.*row_->midFlag)
            gotoAndStop(row_->midFrame);
        else if (solved() && row_->afterFrame > 0)
            gotoAndStop(row_->afterFrame);
        else
            onUnsolved();
    });
    if (row_->midFrame > 0 && row_->midFrame <= totalFrames())
        addFrameScript(row_->midFrame, [this, solved] {
            stop();
            if (solved()) gotoAndStop(row_->afterFrame);
        });
    // Also keeps a row's frame number from being scripted past the end of a shorter clip.
    if (row_->afterFrame <= 0 || row_->afterFrame > totalFrames()) return;
    addFrameScript(row_->afterFrame, [this] {
        stop();
        if (row_->setsOnAfter) MyVar.*row_->setsOnAfter = true;
        // An empty name skips the lookup. With Masks1_hitted set, the masks board's box jumps to
        // a3; without it, the box plays from where it stands.
        if (rt::Clip* box = *row_->hosted ? clip(row_->hosted) : nullptr) {
            // Seen open before: straight to its open rest, whose own rules go on
            // to closed or emptied. Otherwise it plays its opening now.
            if (row_->secondStage && MyVar.*row_->secondStage)
                box->gotoAndStop("a3");
            else
                box->play();
        }
        if (row_->revealedBy && MyVar.*row_->revealedBy) {
            if (row_->setsOnRevealed) MyVar.*row_->setsOnRevealed = true;
            // The cast also drops a path that finds nothing or something other than a clip.
            for (const char* part : row_->revealedParts)
                if (auto* c = dynamic_cast<rt::Clip*>(findPath(part))) c->gotoAndStop("a3");
        }
        // A mirror leaves the bar's icon alone.
        if (*row_->hidesIcon && row_->hidesIconWhen && MyVar.*row_->hidesIconWhen && !mirror())
            if (GameScreen* gs = screen())
                if (rt::DisplayObject* ic = gs->icon(row_->hidesIcon)) ic->setVisible(false);
    });
}

}  // namespace game
