// The 30 inventory items in slot order, with the frames each icon has.
#pragma once

#include <string>
#include <vector>

namespace itemtest {

struct ItemRow {
    const char* item;
    int frames;
};

inline const std::vector<ItemRow>& itemTable() {
    static const std::vector<ItemRow> rows = {
        {"Key1", 1},    {"Mask1", 1},   {"Mask2", 1},    {"Mask3", 1},    {"Mask4", 1},  {"Mask5", 1},
        {"Liquid1", 1}, {"Liquid2", 1}, {"Liquid3", 1},  {"Wood1", 1},    {"Wood2", 1},  {"Wood3", 1},
        {"Wood4", 1},   {"Shape1", 1},  {"Shape2", 1},   {"Shape3", 1},   {"Shape4", 1}, {"Screwdriver", 1},
        {"Box1", 2},    {"Hairpin", 1}, {"Hairpin1", 1}, {"Scissors", 1}, {"Brush", 1},  {"Eye1", 1},
        {"Eye2", 1},    {"Eye3", 1},    {"Book", 2},     {"Box2", 2},     {"Coin", 1},   {"Beaker", 5},
    };
    return rows;
}

// The wood pieces are the quarters of one round medallion of radius 80; each
// icon's (0, 0) lies 40 units from the medallion's centre on each axis.
struct WoodQuarter {
    const char* item;
    double dx, dy;  // from the medallion's centre to the icon's (0, 0)
};
constexpr double kMedallionRadius = 80;

inline const std::vector<WoodQuarter>& woodQuarters() {
    static const std::vector<WoodQuarter> quarters = {
        {"Wood1", -40, -40}, {"Wood2", 40, -40}, {"Wood3", -40, 40}, {"Wood4", 40, 40}};
    return quarters;
}

inline std::string symbolOf(const std::string& item) { return "item." + item; }

}  // namespace itemtest
