/*
 * Hides the drawing of an item that has been taken, and sets up two simpler kinds of picture. A
 * table ties item names to their taken flags; ItemPicture derives the item from its symbol name,
 * finds the row and hides itself if the flag is set. The check runs in the frame 1 script, so a
 * flag set later takes effect when that script next runs.
 */
#include "item_pictures.h"

#include <cctype>

namespace game {

const std::vector<ItemPictureRow>& itemPictures() {
    using V = MyVarRecord;
    static const std::vector<ItemPictureRow> rows = {
        {.item = "Key1", .taken = &V::key1_taken},         {.item = "Mask1", .taken = &V::mask1_taken},
        {.item = "Mask2", .taken = &V::mask2_taken},       {.item = "Mask3", .taken = &V::mask3_taken},
        {.item = "Mask4", .taken = &V::mask4_taken},       {.item = "Mask5", .taken = &V::mask5_taken},
        {.item = "Liquid1", .taken = &V::liquid1_taken},   {.item = "Liquid2", .taken = &V::liquid2_taken},
        {.item = "Liquid3", .taken = &V::liquid3_taken},   {.item = "Wood1", .taken = &V::wood1_taken},
        {.item = "Wood2", .taken = &V::wood2_taken},       {.item = "Wood3", .taken = &V::wood3_taken},
        {.item = "Wood4", .taken = &V::wood4_taken},       {.item = "Shape1", .taken = &V::shape1_taken},
        {.item = "Shape2", .taken = &V::shape2_taken},     {.item = "Shape3", .taken = &V::shape3_taken},
        {.item = "Shape4", .taken = &V::shape4_taken},     {.item = "Screwdriver", .taken = &V::screwdriver_taken},
        {.item = "Box1", .taken = &V::box1_taken},         {.item = "Box2", .taken = &V::box2_taken},
        {.item = "Scissors", .taken = &V::scissors_taken}, {.item = "Brush", .taken = &V::brush_taken},
        {.item = "Eye1", .taken = &V::eye1_taken},         {.item = "Eye2", .taken = &V::eye2_taken},
        {.item = "Eye3", .taken = &V::eye3_taken},         {.item = "Book", .taken = &V::book_taken},
        {.item = "Coin", .taken = &V::coin_taken},         {.item = "Beaker", .taken = &V::beaker_taken},
    };
    return rows;
}

std::string lowerCase(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so a plain char must pass
    // through unsigned char first.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const ItemPictureRow* itemPictureByItem(const std::string& item) {
    for (const ItemPictureRow& r : itemPictures())
        if (item == r.item) return &r;
    return nullptr;
}

const ItemPictureRow* itemPictureByChild(const std::string& child) {
    // Only the table's side is lowered, so the caller must pass lower case: "wood2" finds Wood2,
    // while "Wood2" finds nothing.
    for (const ItemPictureRow& r : itemPictures())
        if (child == lowerCase(r.item)) return &r;
    return nullptr;
}

void ItemPicture::setup() {
    addFrameScript(1, [this] {
        stop();
        // Takes what follows the first dot: "room.Wood2" gives "Wood2". With no dot, find()
        // returns npos and adding 1 wraps to 0, so the whole name is kept.
        const std::string item = symbol() ? symbol()->name.substr(symbol()->name.find('.') + 1) : "";
        const ItemPictureRow* row = itemPictureByItem(item);
        // Under another name it is a drawing (a placed piece); outside the views, an icon in the bar.
        if (!row || name() != lowerCase(item) || viewOf(this).empty()) return;
        if (MyVar.*row->taken) setVisible(false);
    });
}

void StagesClip::setup() {
    // Frames count from 1, so the last one is included.
    for (int f = 1; f <= totalFrames(); ++f) addFrameScript(f, [this] { stop(); });
}

void PassThroughPicture::setup() {
    addFrameScript(1, [this] {
        stop();
        setMouseEnabled(false);
        setMouseChildren(false);
    });
}

}  // namespace game
