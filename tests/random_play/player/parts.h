// What a finger can reach on the game as it stands: the named parts that take
// taps or presses, the bar's icons, the drop targets of the current view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "play_session.h"
#include "runtime/random.h"

namespace randomplay {

struct Part {
    rt::DisplayObject* object;
    std::string path;  // from the document, as the runner names it
};

// Every visible named part that listens for taps or presses, is a button or
// an input field, in tree order; whether a finger reaches it is for
// reachablePoint to say.
std::vector<Part> tappableParts(const PlaySession& session);

// Every visible named part of the current view's content that draws
// something, whether it takes input or not.
std::vector<Part> viewParts(const PlaySession& session);

// A stage point where a press reaches `part` (its middle when that does,
// else a random point of its box), or nothing when it is covered or off the stage.
std::optional<rt::Point> reachablePoint(const rt::Stage& stage, const rt::DisplayObject& part, rt::Random& rng);

// The held icons that show in the bar, in the held order.
std::vector<Part> barIcons(const PlaySession& session);

// The middles, on the stage, of the current view's drop targets: the hit
// shapes that the drop rules of this view test.
std::vector<rt::Point> dropTargets(const PlaySession& session);

// The items that the current view's drop rules take.
std::vector<std::string> itemsTakenHere(const PlaySession& session);

// The middle of an object's box on the stage.
rt::Point middleOf(const rt::DisplayObject& o);

}  // namespace randomplay
