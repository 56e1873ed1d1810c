// The views drawn for the walls f2 and f3: each wall with its tap areas, each
// close-up with the pickups it holds.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace viewsb {

struct ViewRow {
    std::string label;               // the view's label; its symbol is view.<label>
    bool wall;                       // a wall view (arrows at its sides, timer above)
    std::vector<std::string> parts;  // tap areas or pickups, by instance name
};

// Test names and failure messages show the row by its label.
inline void PrintTo(const ViewRow& row, std::ostream* out) { *out << row.label; }

inline const std::vector<ViewRow>& viewTable() {
    static const std::vector<ViewRow> rows = {
        {"f2", true, {"mv12", "mv13", "mv14", "mv15", "mv16", "mv17"}},
        {"f3", true, {"mv18", "mv19", "mv20", "mv21", "mv22", "mv23"}},
        {"f5", false, {"box1"}},
        {"f6", false, {"door"}},
        {"f8", false, {"box1"}},
        {"f14", false, {"box1"}},
        {"f17", false, {"box1"}},
        {"f26", false, {}},
        {"f29", false, {"box1"}},
        {"f10", false, {}},
        {"f11", false, {}},
        {"f16", false, {}},
        {"f18", false, {}},
        {"f24", false, {"box2"}},
        {"f31", false, {}},
    };
    return rows;
}

}  // namespace viewsb
