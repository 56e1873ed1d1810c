// Whether anything of the play screen is in motion: what the input lock may
// wait for, and what a view must be done with before its picture is taken.
#pragma once

#include "play_session.h"

namespace randomplay {

// A tween still moving something, or a clip of the current view (or the
// play screen itself) playing through its frames. The loaders' endless
// spinners, outside the views, do not count.
bool somethingMoves(const PlaySession& session);

}  // namespace randomplay
