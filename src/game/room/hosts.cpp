#include "hosts.h"

namespace game {

namespace {
using V = MyVarRecord;
}

const std::vector<HostRow>& hosts() {
    static const std::vector<HostRow> rows = {
        {.symbol = "masksBoard", .view = "f7", .mirrorIn = "main", .solved = &V::Masks_hitted,
         .secondStage = &V::Masks1_hitted, .afterFrame = 2},
        {.symbol = "shapesBoard", .view = "f18", .mirrorIn = "f3", .solved = &V::Shapes_hitted,
         .secondStage = &V::Shapes1_hitted, .afterFrame = 2},
        {.symbol = "eyesBoard", .view = "f28", .mirrorIn = "f1", .solved = &V::Eyes_hitted,
         .secondStage = &V::Eyes1_hitted, .afterFrame = 2},
        {.symbol = "woodsBoard", .view = "f32", .mirrorIn = "f1", .solved = &V::Woods_hitted},
        {.symbol = "lensBoard", .view = "f14", .mirrorIn = "f2", .solved = &V::PuzzDone,
         .secondStage = &V::Puzz_Done, .afterFrame = 3, .hosted = "boxs"},
        {.symbol = "coverBoard", .view = "f8", .mirrorIn = "f2", .solved = &V::Move2,
         .secondStage = &V::Move_2, .afterFrame = 2},
        {.symbol = "codeLock1", .view = "f17", .mirrorIn = "f2", .solved = &V::Check1,
         .secondStage = &V::Check_1, .afterFrame = 2},
        {.symbol = "codeLock2", .view = "f23", .mirrorIn = "f1", .solved = &V::Check2,
         .secondStage = &V::Check_2, .afterFrame = 2},
        {.symbol = "codeLock3", .view = "f27", .mirrorIn = "main", .solved = &V::Check3,
         .secondStage = &V::Check_3, .afterFrame = 2},
        {.symbol = "codeLock4", .view = "f31", .mirrorIn = "f3", .solved = &V::Check4, .alsoSolved = &V::Move9,
         .secondStage = &V::Move_9, .afterFrame = 2},
    };
    return rows;
}

const HostRow* hostBySymbol(const std::string& symbol) {
    for (const HostRow& r : hosts())
        if (symbol == r.symbol) return &r;
    return nullptr;
}

void HostClip::setup() {
    row_ = symbol() ? hostBySymbol(symbol()->name) : nullptr;
    if (!row_) return;
    addFrameScript(1, [this] {
        stop();
        bool solved = MyVar.*row_->solved && (!row_->alsoSolved || MyVar.*row_->alsoSolved);
        if (solved && row_->afterFrame > 0) gotoAndStop(row_->afterFrame);
    });
    if (row_->afterFrame <= 0 || row_->afterFrame > totalFrames()) return;
    addFrameScript(row_->afterFrame, [this] {
        stop();
        rt::Clip* box = clip(row_->hosted);
        if (!box) return;
        // Seen open before: straight to its open rest, whose own rules go on
        // to closed or emptied. Otherwise it plays its opening now.
        if (row_->secondStage && MyVar.*row_->secondStage) box->gotoAndStop("a3");
        else box->play();
    });
}

}  // namespace game
