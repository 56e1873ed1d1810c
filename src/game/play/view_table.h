// The level's views and the ways between them, as tables: every view with
// its frame, kind, arrows and down-arrow target; the hotspots of the wall
// views; the inspect views; GameScreen's own pickups.
#pragma once

#include <string>
#include <vector>

#include "game/state/my_var.h"

namespace game {

enum class ViewKind { Wall, CloseUp, Inspect };

struct ViewRow {
    const char* label;
    int frame;
    ViewKind kind;
    bool left, right, down;  // arrows shown
    const char* downTo;      // the down map; "" when there is no down arrow
};

struct HotspotRow {
    const char* name;  // mv1 .. mv23
    const char* wall;  // the wall view it stands in
    const char* opens;
    // Armed on entry until every one of these flags is set.
    std::vector<Flag> openUntilAll;
    // Once this flag is set, the tap opens `thenOpens` instead (nullptr: never).
    Flag switchedBy = nullptr;
    const char* thenOpens = "";
};

// A state frame of an inspect item's icon, shown once its flag is set.
struct IconFrameRule {
    Flag when;
    int frame;
};

struct InspectRow {
    const char* item;  // the icon's name in the bar
    const char* view;
    // The close button sets the icon to the frame of the last rule whose flag
    // is set; with none set it keeps its frame.
    std::vector<IconFrameRule> iconFrames;
};

struct PickupRow {
    const char* name;  // instance name in its view
    const char* view;
    bool MyVarRecord::*flag;
    const char* icon;
    double targetX, targetY, targetScale;
    double fadeDelayMs;
};

const std::vector<ViewRow>& views();
const std::vector<HotspotRow>& hotspots();
const std::vector<InspectRow>& inspectViews();
const std::vector<PickupRow>& screenPickups();

// Whether a hotspot is armed in this state, and the view its tap opens.
bool hotspotArmed(const HotspotRow& row, const MyVarRecord& v);
const char* hotspotOpens(const HotspotRow& row, const MyVarRecord& v);
// The frame the close button gives an inspect item's icon; 0 keeps its frame.
int inspectIconFrame(const InspectRow& row, const MyVarRecord& v);

const ViewRow* viewByLabel(const std::string& label);
const ViewRow* viewByFrame(int frame);
const InspectRow* inspectByItem(const std::string& item);
const InspectRow* inspectByView(const std::string& view);
// The wall view one step to the left or right; "" at the ends and off the walls.
std::string wallNeighbour(const std::string& view, int step);
// The instance name of a view's content in GameScreen ("v_f9").
std::string viewContentName(const std::string& label);

}  // namespace game
