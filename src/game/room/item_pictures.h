// The item pictures: the drawing of each collectable item, which hides
// itself once its item is taken, wherever it stands under its item's name
// in lower case (in a compartment, a mirror, a wall view). The same drawing
// under another name (an icon in the bar, a piece placed in a slot) is only
// a picture.
#pragma once

#include <string>
#include <vector>

#include "game/room/object_clip.h"

namespace game {

struct ItemPictureRow {
    const char* item;  // the icon's name in the bar
    Flag taken;        // hidden when set
};

const std::vector<ItemPictureRow>& itemPictures();
const ItemPictureRow* itemPictureByItem(const std::string& item);
// By the picture's instance name: the item's name in lower case ("wood2").
const ItemPictureRow* itemPictureByChild(const std::string& child);
std::string lowerCase(std::string s);

// Rests on its first frame (the boxes, the book and the beaker have more
// frames, which the game chooses) and hides itself once its item is taken.
class ItemPicture : public ObjectClip {
public:
    void setup() override;

protected:
    bool twinOfCloseUp() const override { return false; }
};

// A clip whose frames are states that others choose (the beaker's stages):
// it rests on every frame.
inline constexpr const char* kBeakerSymbol = "beaker";

class StagesClip : public rt::Clip {
public:
    void setup() override;
};

// Shown, it stops taking taps for itself and its children, so that taps
// reach what lies below it.
class PassThroughPicture : public rt::Clip {
public:
    void setup() override;
};

}  // namespace game
