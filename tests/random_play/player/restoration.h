// The restoration check: a view entered, left the way a player leaves it
// (its down arrow, a wall arrow, an inspect view's close button) and
// entered again (the wall arrow back, the hotspot that leads in, the held
// item's icon) looks the same, pixel for pixel, as the headless host's
// Cairo canvas draws it. What a view shows is made from the flags alone,
// so nothing else may survive the trip.
//
// The pictures are taken by `snapshot` lines of the runner's language,
// named in pairs ("restore3_f9_entry.png", "restore3_f9_back.png"), so
// that a session's script carries its checks with it: replayed, the second
// picture of each pair is compared with the first; played by room_runner,
// both are written out for a person to look at.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "play_session.h"
#include "runtime/random.h"

namespace randomplay {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB, row by row
};

// The stage as the headless host draws it, with what changes by itself
// blanked: the play timer's digits and the lens chase while it runs.
Picture takePicture(const PlaySession& session);

struct PictureDifference {
    long pixels = 0;  // pixels that differ (all of them when the sizes differ)
    int left = 0, top = 0, right = 0, bottom = 0;  // the box around them, right and bottom exclusive
};
// Nothing when the two are the same.
std::optional<PictureDifference> difference(const Picture& a, const Picture& b);
bool writePng(const Picture& picture, const std::string& path);

// The snapshot names of a check's pair.
std::string entryPictureName(int check, const std::string& view);
std::string backPictureName(int check, const std::string& view);

// Compares the pairs as their snapshots are taken.
class PictureChecker {
public:
    // Where the pictures of a difference are written ("" keeps them in memory only).
    explicit PictureChecker(std::string differencesDir = "") : dir_(std::move(differencesDir)) {}
    // A snapshot line was carried out: keeps an entry picture; compares a back
    // picture with its pair and returns the difference as a break line.
    std::optional<std::string> onSnapshot(const PlaySession& session, const std::string& name);
    int compared() const { return compared_; }

private:
    struct Kept {
        Picture picture;
        std::vector<bool> flags;
    };
    std::string dir_;
    std::map<std::string, Kept> entries_;  // by the pair's stem
    int compared_ = 0;
};

// The play screen stands still: the bar set up, the input lock free,
// nothing moving, no finger down, nothing over it.
bool viewAtRest(const PlaySession& session);
// Where the held icons stand in the bar, in the held order.
std::vector<double> barRow(const PlaySession& session);

// A finger's way out of the current view, or back into `view` from the
// current one, as runner lines; nothing when there is none now (an
// emptied close-up's hotspot is disarmed, the icon is scrolled away).
std::optional<std::string> wayOut(const PlaySession& session, rt::Random& rng);
// Whether, once out of the current view, there will be a way back into it:
// an emptied close-up's hotspot is not armed on the wall, an item no longer
// held has no icon to tap.
bool wayBackWillBeOpen(const PlaySession& session);
std::optional<std::string> wayBackInto(const PlaySession& session, const std::string& view, rt::Random& rng);

}  // namespace randomplay
