// The nine patches of grime on the painting of f20, each wiped by the Brush
// (the drop rule tests the icon's pixels against its hit shape) and then
// playing its own reveal. Area 6 uses the Brush up and hides the eye.
#pragma once

#include "game/room/object_clip.h"

namespace game {

// Area k's flag (brush1_hitted .. brush9_hitted); nullptr outside 1..9.
Flag areaFlag(int k);
// The area that takes the Brush away for good and uncovers the eye, and the eye's pickup.
inline constexpr int kEyeArea = 6;
inline constexpr const char* kBrushIcon = "Brush";
const ItemPickup& eyePickup();

class BrushArea : public ObjectClip {
public:
    void setup() override;

private:
    int k_ = 0;
};

}  // namespace game
