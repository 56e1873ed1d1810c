/*
 * Looks for motion in three places in turn: the stage's tweens, the play screen's own clip, then
 * the tree of the view's content.
 */
#include "motion.h"

#include "game/play/game_screen.h"
#include "game/play/view_table.h"

namespace randomplay {

namespace {

bool clipPlays(const rt::DisplayObject& o) {
    if (o.kind() == rt::ObjectKind::Clip) {
        const auto& c = static_cast<const rt::Clip&>(o);
        // A clip of one frame shows no change even while it counts as playing.
        if (c.isPlaying() && c.totalFrames() > 1) return true;
    }
    for (const rt::DisplayObjectPtr& child : o.children())
        if (clipPlays(*child)) return true;
    return false;
}

}  // namespace

bool somethingMoves(const PlaySession& session) {
    if (session.stage().movingTweens() > 0) return true;
    game::GameScreen* gs = session.games();
    if (!gs) return false;
    if (gs->isPlaying()) return true;
    rt::DisplayObject* content = gs->viewContent();
    return content && clipPlays(*content);
}

}  // namespace randomplay
