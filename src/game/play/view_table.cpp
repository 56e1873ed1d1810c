#include "view_table.h"

namespace game {

namespace {
constexpr ViewKind W = ViewKind::Wall, C = ViewKind::CloseUp, I = ViewKind::Inspect;
}

const std::vector<ViewRow>& views() {
    static const std::vector<ViewRow> rows = {
        // label  frame kind  left   right  down   down to
        {"main", 2, W, false, true, false, ""},
        {"f1", 3, W, true, true, false, ""},
        {"f2", 4, W, true, true, false, ""},
        {"f3", 5, W, true, false, false, ""},
        {"f4", 6, C, false, false, true, "main"},
        {"f5", 7, C, false, false, true, "f2"},
        {"f6", 8, C, false, false, true, "f2"},
        {"f7", 9, C, false, false, true, "main"},
        {"f8", 10, C, false, false, true, "f2"},
        {"f9", 11, C, false, false, true, "f1"},
        {"f10", 12, C, false, false, true, "f3"},
        {"f11", 13, C, false, false, true, "f3"},
        {"f12", 14, I, false, false, false, ""},
        {"f13", 15, I, false, false, false, ""},
        {"f14", 16, C, false, false, true, "f2"},
        {"f15", 17, C, false, false, true, "f1"},
        {"f16", 18, C, false, false, true, "f3"},
        {"f17", 19, C, false, false, true, "f2"},
        {"f18", 20, C, false, false, true, "f3"},
        {"f19", 21, C, false, false, true, "main"},
        {"f20", 22, C, false, false, true, "f1"},
        {"f21", 23, C, false, false, true, "main"},
        {"f22", 24, I, false, false, false, ""},
        {"f23", 25, C, false, false, true, "f1"},
        {"f24", 26, C, false, false, true, "f3"},
        {"f25", 27, I, false, false, false, ""},
        {"f26", 28, C, false, false, true, "f2"},
        {"f27", 29, C, false, false, true, "main"},
        {"f28", 30, C, false, false, true, "f1"},
        {"f29", 31, C, false, false, true, "f2"},
        {"f30", 32, I, false, false, false, ""},
        {"f31", 33, C, false, false, true, "f3"},
        {"f32", 34, C, false, false, true, "f1"},
    };
    return rows;
}

const std::vector<HotspotRow>& hotspots() {
    using R = const MyVarRecord&;
    static const std::vector<HotspotRow> rows = {
        {"mv1", "main", "f4", [](R v) { return !v.key1_taken; }},
        {"mv2", "main", "f7", [](R v) { return !(v.liquid1_taken && v.wood1_taken); }},
        {"mv3", "main", "f19", [](R v) { return !v.brush_taken; }},
        {"mv4", "main", "f21", [](R v) { return !v.book_taken; }},
        {"mv5", "main", "f27", [](R v) { return !v.eye3_taken; }},
        {"mv6", "f1", "f9", [](R v) { return !v.screwdriver_taken; }},
        {"mv7", "f1", "f15", [](R v) { return !v.scissors_taken; }},
        {"mv8", "f1", "f20", [](R v) { return !v.eye1_taken; }},
        {"mv9", "f1", "f23", [](R v) { return !v.eye2_taken; }},
        {"mv10", "f1", "f28", [](R v) { return !(v.liquid3_taken && v.wood3_taken); }},
        {"mv11", "f1", "f32", [](R v) { return !v.Woods_hitted; }},
        // mv12 opens f5 or f6, decided at the tap (see GameScreen::hotspotTarget).
        {"mv12", "f2", "f5",
         [](R v) { return !(v.mask1_taken && v.mask2_taken && v.mask3_taken && v.mask4_taken && v.mask5_taken); }},
        {"mv13", "f2", "f8", [](R v) { return !v.shape1_taken; }},
        {"mv14", "f2", "f14", [](R v) { return !v.shape3_taken; }},
        {"mv15", "f2", "f17", [](R v) { return !v.shape4_taken; }},
        {"mv16", "f2", "f26", [](R v) { return !v.Check3; }},
        {"mv17", "f2", "f29", [](R v) { return !v.beaker_taken; }},
        {"mv18", "f3", "f10", [](R v) { return !v.shape2_taken; }},
        {"mv19", "f3", "f11", [](R v) { return !v.box1_taken; }},
        {"mv20", "f3", "f16", [](R v) { return !v.Check1; }},
        {"mv21", "f3", "f18", [](R v) { return !(v.liquid2_taken && v.wood2_taken); }},
        {"mv22", "f3", "f24", [](R v) { return !v.box2_taken; }},
        {"mv23", "f3", "f31", [](R v) { return !v.wood4_taken; }},
    };
    return rows;
}

const std::vector<InspectRow>& inspectViews() {
    using R = const MyVarRecord&;
    static const std::vector<InspectRow> rows = {
        {"Box1", "f12", [](R v) { return v.boxopened ? 2 : 0; }},
        {"Hairpin", "f13", [](R) { return 0; }},
        {"Book", "f22", [](R v) { return v.Move7 ? 2 : 0; }},
        {"Box2", "f25", [](R v) { return v.box2opened ? 2 : 0; }},
        {"Beaker", "f30",
         [](R v) {
             int f = 0;
             if (v.liquid1_hitted) f = 2;
             if (v.liquid2_hitted) f = 3;
             if (v.liquid3_hitted) f = 4;
             if (v.Clue4_check) f = 5;
             return f;
         }},
    };
    return rows;
}

const std::vector<PickupRow>& screenPickups() {
    static const std::vector<PickupRow> rows = {
        {"key1", "f4", &MyVarRecord::key1_taken, "Key1", 325, 186, 2.5, 200},
        {"scissors", "f15", &MyVarRecord::scissors_taken, "Scissors", 325, 186, 1.5, 200},
        {"box2", "f24", &MyVarRecord::box2_taken, "Box2", 345, 213, 1, 200},
    };
    return rows;
}

const ViewRow* viewByLabel(const std::string& label) {
    for (const ViewRow& v : views())
        if (label == v.label) return &v;
    return nullptr;
}

const ViewRow* viewByFrame(int frame) {
    for (const ViewRow& v : views())
        if (v.frame == frame) return &v;
    return nullptr;
}

const InspectRow* inspectByItem(const std::string& item) {
    for (const InspectRow& r : inspectViews())
        if (item == r.item) return &r;
    return nullptr;
}

const InspectRow* inspectByView(const std::string& view) {
    for (const InspectRow& r : inspectViews())
        if (view == r.view) return &r;
    return nullptr;
}

std::string wallNeighbour(const std::string& view, int step) {
    static const char* const walls[] = {"main", "f1", "f2", "f3"};
    for (int i = 0; i < 4; ++i) {
        if (view != walls[i]) continue;
        int j = i + step;
        return j >= 0 && j < 4 ? walls[j] : "";
    }
    return "";
}

std::string viewContentName(const std::string& label) { return "v_" + label; }

}  // namespace game
