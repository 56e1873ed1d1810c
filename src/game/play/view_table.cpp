/*
 * Holds the level's map as constant tables and answers questions about it: which row a label,
 * frame or item belongs to, where a hotspot leads, which wall lies beside another. The tables
 * don't change during play; the progress flags come in as a MyVarRecord, which the functions here
 * read and never write. Rows refer to views by label across tables, so a renamed label must change
 * in every table that uses it and, for a wall, in wallNeighbour.
 */
#include "view_table.h"

namespace game {

namespace {
constexpr ViewKind W = ViewKind::Wall, C = ViewKind::CloseUp, I = ViewKind::Inspect;
}

// A close-up's down target is the wall whose hotspot opens it: mv6 leads from f1 to f9, and f9
// leads back to f1. The view f6 has no hotspot of its own and is reached through the second target
// of mv12.
const std::vector<ViewRow>& views() {
    // Built on the first call and kept, so the row pointers the lookups return stay valid.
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
    using V = MyVarRecord;
    static const std::vector<HotspotRow> rows = {
        {"mv1", "main", "f4", {&V::key1_taken}},
        {"mv2", "main", "f7", {&V::liquid1_taken, &V::wood1_taken}},
        {"mv3", "main", "f19", {&V::brush_taken}},
        {"mv4", "main", "f21", {&V::book_taken}},
        {"mv5", "main", "f27", {&V::eye3_taken}},
        {"mv6", "f1", "f9", {&V::screwdriver_taken}},
        {"mv7", "f1", "f15", {&V::scissors_taken}},
        {"mv8", "f1", "f20", {&V::eye1_taken}},
        {"mv9", "f1", "f23", {&V::eye2_taken}},
        {"mv10", "f1", "f28", {&V::liquid3_taken, &V::wood3_taken}},
        {"mv11", "f1", "f32", {&V::Woods_hitted}},
        // The cabinet until its key has been used, then straight to the shelf.
        {"mv12", "f2", "f5", {&V::mask1_taken, &V::mask2_taken, &V::mask3_taken, &V::mask4_taken, &V::mask5_taken},
         &V::key1_hitted, "f6"},
        {"mv13", "f2", "f8", {&V::shape1_taken}},
        {"mv14", "f2", "f14", {&V::shape3_taken}},
        {"mv15", "f2", "f17", {&V::shape4_taken}},
        {"mv16", "f2", "f26", {&V::Check3}},
        {"mv17", "f2", "f29", {&V::beaker_taken}},
        {"mv18", "f3", "f10", {&V::shape2_taken}},
        {"mv19", "f3", "f11", {&V::box1_taken}},
        {"mv20", "f3", "f16", {&V::Check1}},
        {"mv21", "f3", "f18", {&V::liquid2_taken, &V::wood2_taken}},
        {"mv22", "f3", "f24", {&V::box2_taken}},
        {"mv23", "f3", "f31", {&V::wood4_taken}},
    };
    return rows;
}

// Each view of kind Inspect in views() has its row here, including Hairpin, whose empty rule list
// means its icon frame is never changed.
const std::vector<InspectRow>& inspectViews() {
    using V = MyVarRecord;
    static const std::vector<InspectRow> rows = {
        {"Box1", "f12", {{&V::boxopened, 2}}},
        {"Hairpin", "f13", {}},
        {"Book", "f22", {{&V::Move7, 2}}},
        {"Box2", "f25", {{&V::box2opened, 2}}},
        {"Beaker", "f30", {{&V::liquid1_hitted, 2}, {&V::liquid2_hitted, 3}, {&V::liquid3_hitted, 4}, {&V::Clue4_check, 5}}},
    };
    return rows;
}

// One unset flag is enough to arm the hotspot. With liquid1_taken set and wood1_taken still unset,
// mv2 stays armed; once both are set it is not. An empty flag list gives false.
bool hotspotArmed(const HotspotRow& row, const MyVarRecord& v) {
    for (Flag f : row.openUntilAll)
        if (!(v.*f)) return true;
    return false;
}

// The null test must come first, since most rows have no switchedBy and a null member pointer
// can't be read through. For mv12 the result is f5 until key1_hitted is set, then f6.
const char* hotspotOpens(const HotspotRow& row, const MyVarRecord& v) {
    return row.switchedBy && v.*row.switchedBy ? row.thenOpens : row.opens;
}

int inspectIconFrame(const InspectRow& row, const MyVarRecord& v) {
    int frame = 0;
    // No early exit: a later rule overrides an earlier one, so the order of the rules matters. A
    // beaker with liquid1_hitted and liquid2_hitted set goes from 2 to 3 and returns 3.
    for (const IconFrameRule& r : row.iconFrames)
        if (v.*r.when) frame = r.frame;
    return frame;
}

// Each flag here is also the only one in the list of the hotspot that opens the same view, so
// taking the item disarms that hotspot: key1_taken does so for mv1.
const std::vector<PickupRow>& screenPickups() {
    static const std::vector<PickupRow> rows = {
        {"key1", "f4", &MyVarRecord::key1_taken, "Key1", 325, 186, 2.5, 200},
        {"scissors", "f15", &MyVarRecord::scissors_taken, "Scissors", 325, 186, 1.5, 200},
        {"box2", "f24", &MyVarRecord::box2_taken, "Box2", 345, 213, 1, 200},
    };
    return rows;
}

// Compares text, not pointers, and returns null for an unknown label, so callers must check the
// result.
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

// The walls form a row, not a ring: from main, step 1 gives f1 and step -1 gives an empty string.
// The order must agree with the arrows in views(), where main has no left arrow and f3 no right
// one.
std::string wallNeighbour(const std::string& view, int step) {
    static const char* const walls[] = {"main", "f1", "f2", "f3"};
    for (int i = 0; i < 4; ++i) {
        if (view != walls[i]) continue;
        int j = i + step;
        return j >= 0 && j < 4 ? walls[j] : "";
    }
    return "";
}

// The label isn't checked against views(), so an unknown one still yields a name.
std::string viewContentName(const std::string& label) { return "v_" + label; }

}  // namespace game
