// The timeline declarations written next to the drawing as data attributes:
//   data-frames="16"                       frame count of a clip
//   data-labels="a1:1 a2:2 a3:8"           labels, each name:frame
//   data-span="2-16"                       frames of its parent on which a part exists
//   data-keys="a2 ease=sineInOut; a3 y=380" keyframed motion of a part
// Frames in spans and keys may be numbers or labels of the parent timeline.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/easing.h"
#include "runtime/symbol.h"

namespace svg {

using Labels = std::vector<std::pair<std::string, int>>;

struct Timeline {
    int frames = 1;
    Labels labels;
    // A frame number or a label; throws ValueError when it is neither or outside 1..frames.
    int resolve(std::string_view ref) const;
};

struct Span {
    int from = 1;
    int to = 1;
};

// One key as written: only the properties it names are set.
struct KeySpec {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    std::optional<rt::Ease> ease;
    bool hold = false;
};

// All of these throw ValueError with what is wrong.
int parseFrameCount(std::string_view text);
Labels parseLabels(std::string_view text, int frames);
// Sorted, non-overlapping spans inside the timeline.
std::vector<Span> parseSpans(std::string_view text, const Timeline& parent);
// Keys in strictly increasing frame order.
std::vector<KeySpec> parseKeys(std::string_view text, const Timeline& parent);

// The keyframes of each span of a part: `base` is the part's drawn state
// (its transform and opacity); each key carries over what it does not name
// from the key before it. Every key must lie in a span, and a span must not
// start in the middle of a motion unless a key is written there.
std::vector<std::vector<rt::Keyframe>> resolveKeys(const rt::Keyframe& base, const std::vector<KeySpec>& specs,
                                                   const std::vector<Span>& spans);

}  // namespace svg
