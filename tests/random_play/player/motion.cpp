#include "motion.h"

#include "game/play/game_screen.h"
#include "game/play/view_table.h"

namespace randomplay {

namespace {

bool clipPlays(const rt::DisplayObject& o) {
    if (o.kind() == rt::ObjectKind::Clip) {
        const auto& c = static_cast<const rt::Clip&>(o);
        if (c.isPlaying() && c.totalFrames() > 1) return true;
    }
    for (const rt::DisplayObjectPtr& child : o.children())
        if (clipPlays(*child)) return true;
    return false;
}

void playingClips(const rt::DisplayObject& o, const std::string& path, std::vector<std::string>& out) {
    if (o.kind() == rt::ObjectKind::Clip) {
        const auto& c = static_cast<const rt::Clip&>(o);
        if (c.isPlaying() && c.totalFrames() > 1) out.push_back(path);
    }
    for (const rt::DisplayObjectPtr& child : o.children()) playingClips(*child, path + "." + child->name(), out);
}

}  // namespace

std::vector<std::string> whatMoves(const PlaySession& session) {
    std::vector<std::string> out;
    if (int n = session.stage().movingTweens()) out.push_back(std::to_string(n) + " tweens");
    game::GameScreen* gs = session.games();
    if (!gs) return out;
    if (gs->isPlaying()) out.push_back("the play screen's timeline");
    if (rt::DisplayObject* content = gs->viewContent()) playingClips(*content, content->name(), out);
    return out;
}

bool somethingMoves(const PlaySession& session) {
    if (session.stage().movingTweens() > 0) return true;
    game::GameScreen* gs = session.games();
    if (!gs) return false;
    if (gs->isPlaying()) return true;
    rt::DisplayObject* content = gs->viewContent();
    return content && clipPlays(*content);
}

}  // namespace randomplay
