// GameScreen on stand-in symbols: 34 frames with the views' labels, the
// persistent controls, the inventory bar's 30 icons, and view contents with
// the hotspots, pickups, targets, slots and hit shapes the rules read.
#pragma once

#include "game/play/game_screen.h"
#include "game/play/view_table.h"
#include "shell_fixture.h"

namespace playfix {

using shellfix::defineClip;
using shellfix::defineShape;
using shellfix::part;

inline const char* const kIcons[30] = {"Key1",  "Mask1",  "Mask2",  "Mask3",       "Mask4", "Mask5",   "Liquid1",
                                       "Liquid2", "Liquid3", "Wood1", "Wood2",     "Wood3", "Wood4",   "Shape1",
                                       "Shape2", "Shape3", "Shape4", "Screwdriver", "Box1", "Hairpin", "Hairpin1",
                                       "Scissors", "Brush", "Eye1",  "Eye2",        "Eye3",  "Book",    "Box2",
                                       "Coin",  "Beaker"};

// Object clips rest where the real ones rest: on frame 1 and on their resting labels.
class RestingClip : public rt::Clip {
public:
    void setup() override {
        addFrameScript(1, [this] { stop(); });
        for (const char* rest : {"a3", "a5"})
            if (hasLabel(rest)) addFrameScript(rest, [this] { stop(); });
    }
};

inline void resting(rt::SymbolLibrary& lib, const std::string& name) {
    lib.registerClass(name, [] { return std::make_shared<RestingClip>(); });
}

inline void defineGameScreen(rt::SymbolLibrary& lib) {
    defineShape(lib, "spot", 60, 60);
    defineShape(lib, "iconFace", 80, 80);
    defineShape(lib, "hit", 40, 40);
    defineShape(lib, "areaHit", 20, 20);
    defineClip(lib, "Icon", 1, {}, {part("face", "iconFace", 1, 1, -40, -40)});
    // The brush icon draws only its upper-left half, so its pixels and its box differ.
    {
        auto tri = std::make_shared<rt::ShapeData>();
        rt::ShapeLayer l;
        l.path.moveTo(-40, -40).lineTo(40, -40).lineTo(-40, 40).close();
        l.filled = true;
        l.fill = rt::Paint::solid(0xFF808080);
        tri->layers.push_back(l);
        rt::SymbolDef d;
        d.name = "triangle";
        d.kind = rt::SymbolKind::Shape;
        d.shape = tri;
        lib.define(d);
        defineClip(lib, "IconTri", 1, {}, {part("face", "triangle", 1, 1)});
    }
    defineClip(lib, "Icon5", 5, {}, {part("face", "iconFace", 1, 5, -40, -40)});
    defineClip(lib, "Spot", 1, {}, {part("area", "spot", 1, 1)});
    // A one-shot target: a1, a2 (animation), a3.
    defineClip(lib, "OneShot", 3, {{"a1", 1}, {"a2", 2}, {"a3", 3}}, {part("mchit1", "Spot", 1, 3)});
    defineClip(lib, "Slot", 3, {{"a1", 1}, {"a2", 2}, {"a3", 3}}, {});
    // Boards: a hit area at (300,150) and six slots.
    std::vector<rt::Placement> board = {part("mchit1", "Spot", 1, 2)};
    for (int k = 2; k <= 6; ++k) board.push_back(part("box" + std::to_string(k), "Slot", 1, 2));
    defineClip(lib, "Board", 2, {}, board);
    // The brush board: nine 20 x 20 areas in a row, 40 apart, shown from frame 2.
    std::vector<rt::Placement> areas;
    for (int k = 1; k <= 9; ++k) {
        std::string area = "Area" + std::to_string(k);
        defineClip(lib, area, 3, {{"a1", 1}, {"a2", 2}, {"a3", 3}},
                   {part("mchit" + std::to_string(k), "areaHit", 1, 3)});
        areas.push_back(part("b" + std::to_string(k), area, 2, 2, 40.0 * (k - 1), 0));
    }
    defineClip(lib, "BrushBoard", 2, {}, areas);
    defineClip(lib, "Liquid", 3, {{"a1", 1}, {"a2", 2}, {"a3", 3}}, {part("mchit1", "Spot", 1, 3)});
    defineClip(lib, "Beaker", 4, {},
               {part("blue", "Liquid", 1, 4, 0, 0), part("green", "Liquid", 1, 4, 100, 0),
                part("red", "Liquid", 1, 4, 200, 0)});
    defineClip(lib, "Pickup", 1, {}, {part("face", "spot", 1, 1)});
    for (const char* name : {"Icon5", "OneShot", "Slot", "Board", "BrushBoard", "Liquid", "Beaker"}) resting(lib, name);
    for (int k = 1; k <= 9; ++k) resting(lib, "Area" + std::to_string(k));

    // View contents.
    std::map<std::string, std::vector<rt::Placement>> content;
    for (const game::HotspotRow& h : game::hotspots()) {
        int n = std::stoi(std::string(h.name).substr(2));
        content[h.wall].push_back(part(h.name, "Spot", 1, 1, 20 + 130.0 * ((n - 1) % 6), 100));
    }
    content["f4"].push_back(part("key1", "Pickup", 1, 1, 400, 200));
    content["f15"].push_back(part("scissors", "Pickup", 1, 1, 400, 200));
    content["f24"].push_back(part("box2", "Pickup", 1, 1, 400, 200));
    for (const char* v : {"f5", "f10", "f14", "f16", "f26"}) content[v].push_back(part("box1", "OneShot", 1, 1, 300, 150));
    for (const char* v : {"f7", "f18", "f28", "f32"}) content[v].push_back(part("box1", "Board", 1, 1, 300, 150));
    content["f20"].push_back(part("box1", "BrushBoard", 1, 1, 200, 150));
    content["f30"].push_back(part("box1", "Beaker", 1, 1, 200, 150));

    std::vector<std::pair<std::string, int>> labels;
    std::vector<rt::Placement> parts;
    for (const game::ViewRow& v : game::views()) {
        labels.push_back({v.label, v.frame});
        std::string sym = "View." + std::string(v.label);
        defineClip(lib, sym, 1, {}, content[v.label]);
        parts.push_back(part(game::viewContentName(v.label), sym, v.frame, v.frame));
    }
    std::vector<rt::Placement> bar = {part("invBg", "hit", 1, 1), part("helpBut", "Spot", 1, 1, 700, 0)};
    for (const char* item : kIcons) {
        bool states = std::string(item) == "Box1" || std::string(item) == "Book" || std::string(item) == "Box2" ||
                      std::string(item) == "Beaker";
        bool brush = std::string(item) == "Brush";
        bar.push_back(part(item, states ? "Icon5" : brush ? "IconTri" : "Icon", 1, 1));
    }
    defineClip(lib, "SpeedControl", 1, {}, bar);
    defineClip(lib, "Help", 1, {},
               {part("clsBtn", "Spot", 1, 1, 700, 20), part("mgame", "Spot", 1, 1, 100, 200),
                part("wthrwMc", "Spot", 1, 1, 200, 200), part("musicMc", "Spot", 1, 1, 300, 200),
                part("instMc", "Spot", 1, 1, 400, 200)});
    defineClip(lib, "Panel", 1, {}, {part("clsBtn", "Spot", 1, 1, 700, 20), part("closeBtn", "Spot", 1, 1, 600, 20)});
    parts.push_back(part("refInvMc", "hit", 1, 34, 0, 380));  // under the bar, as the layout's marker
    for (const auto& p : std::vector<rt::Placement>{
             part("leftbtn", "Spot", 2, 34, 0, 200), part("rightbtn", "Spot", 2, 34, 740, 200),
             part("downbtn", "Spot", 2, 34, 370, 330), part("clsbtn", "Spot", 2, 34, 740, 0),
             part("times", "label", 1, 34, 350, 0), part("speedControl", "SpeedControl", 1, 34, 0, 380),
 part("Larrow", "Spot", 1, 34, 0, 300),
             part("Rarrow", "Spot", 1, 34, 740, 300), part("pausebut", "Spot", 1, 34, 600, 0),
             part("pausemc", "Spot", 1, 34, 300, 200), part("HelpMc", "Help", 1, 34),
             part("instMc", "Panel", 1, 34, 0, -470), part("catMc", "Panel", 1, 34, 0, 600),
             part("moreMc", "Panel", 1, 34, 0, -600), part("wthrough1", "Walkthrough", 1, 34, 75, 15)})
        parts.push_back(p);
    defineClip(lib, "GameScreen", 34, labels, parts);
}

class PlayTest : public shellfix::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        defineGameScreen(lib);
    }
    // Starts the app and walks into the game screen; the probe succeeds.
    void enterGame() {
        startApp();
        tap("gameAll.playbtn");
        tap("gameAll.skipbtn");
        wait(150);  // the bar's start-up wait ends at its first check after the probe
    }
    game::GameScreen& gs() { return *flow().games(); }
    std::string view() { return gs().currentView(); }
    void swipe(double x1, double y1, double x2, double y2) {
        stage->pointerDown(1, {x1, y1});
        stage->pointerMove(1, {x2, y2});
        stage->pointerUp(1, {x2, y2});
    }
    rt::DisplayObject* icon(const char* item) { return gs().icon(item); }
    // Gives an item as its pickup would.
    void give(const char* item) {
        rt::DisplayObject* ic = icon(item);
        ic->setVisible(true);
        gs().andInvFunc(ic);
    }
    // Drags a held icon, grabbed at `grab` in its own coordinates, so that its
    // origin lands on a stage point, and lets go.
    void dropAt(const char* item, rt::Point at, rt::Point grab = {0, 0}) {
        rt::DisplayObject* ic = icon(item);
        rt::Point from = ic->localToGlobal(grab);
        stage->pointerDown(1, from);
        rt::Point to{at.x + (from.x - ic->localToGlobal({0, 0}).x), at.y + (from.y - ic->localToGlobal({0, 0}).y)};
        stage->pointerMove(1, to);
        stage->pointerUp(1, to);
    }
};

}  // namespace playfix
