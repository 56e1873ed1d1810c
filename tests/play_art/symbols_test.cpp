// GameScreen and its bar as drawn, read from the game's own library: the
// frames and labels of the view table with each view on its own frame, the
// persistent parts over every frame in their depth order, the overlays'
// parked places, the bar's 30 icons under its end caps, and the words of the
// play screen fitting their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/entry.h"
#include "game/play/play_texts.h"
#include "game/play/view_table.h"
#include "hosts/cairo/cairo_canvas.h"
#include "hosts/cairo/font_caches.h"

namespace {

// Reads the game's symbol library and its table of text rows as plain data; no stage is built and
// no frame runs. The helpers look symbols and their parts up by name and throw on a missing one,
// so a test stops with that name as its message instead of reading through a null. From GameScreen
// the tests follow a placement to the symbol it shows, such as the bar or the help overlay, and
// text rows are matched to those symbols by symbol and instance name. Depth is a part's index in
// its symbol's placement list, a higher index being drawn later and so on top.
const rt::SymbolDef& symbol(const std::string& name) {
    const rt::SymbolDef* def = game::library().find(name);
    if (!def) throw std::runtime_error("no symbol " + name);
    return *def;
}

// Index of the named placement in its symbol's depth order (bottom first), -1 when missing.
int depthOf(const rt::SymbolDef& def, const std::string& instance) {
    for (size_t i = 0; i < def.placements.size(); ++i)
        if (def.placements[i].instanceName == instance) return int(i);
    return -1;
}

// Turns the -1 of depthOf into an exception, so callers can use the result without a check. The
// reference points into the definition's own list and is not a copy.
const rt::Placement& placement(const rt::SymbolDef& def, const std::string& instance) {
    int i = depthOf(def, instance);
    if (i < 0) throw std::runtime_error(def.name + " has no part " + instance);
    return def.placements[size_t(i)];
}

TEST(PlayArt, GameScreenHasTheViewTablesFramesWithEachViewOnItsOwnFrame) {
    const rt::SymbolDef& gs = symbol("GameScreen");
    EXPECT_EQ(gs.frameCount, 34);
    std::vector<std::pair<std::string, int>> wanted;
    for (const game::ViewRow& v : game::views()) wanted.push_back({v.label, v.frame});
    std::vector<std::pair<std::string, int>> labels = gs.labels;
    std::sort(labels.begin(), labels.end());
    // Both lists are sorted by label and then frame, so their order is free, but a missing, extra
    // or doubled label still makes them differ.
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(labels, wanted);
    for (const game::ViewRow& v : game::views()) {
        SCOPED_TRACE(v.label);
        const rt::Placement& p = placement(gs, game::viewContentName(v.label));
        EXPECT_EQ(p.symbol, std::string("view.") + v.label);
        // The set-up frame shows the first view's room already.
        EXPECT_EQ(p.from, std::string(v.label) == "main" ? 1 : v.frame);
        // From and to are both inclusive: a view other than main spans its one frame, while main
        // runs from frame 1 up to its own.
        EXPECT_EQ(p.to, v.frame);
    }
}

TEST(PlayArt, PersistentPartsSpanEveryFrameAboveTheViewsInTheirDepthOrder) {
    const rt::SymbolDef& gs = symbol("GameScreen");
    // Starts below any real index, so the result is the topmost view and the first layer has to
    // clear every one of them.
    int highestView = -1;
    for (const game::ViewRow& v : game::views())
        highestView = std::max(highestView, depthOf(gs, game::viewContentName(v.label)));
    // Each group lies above the one before it.
    const std::vector<std::vector<const char*>> layers = {
        {"refInvMc"},
        {"speedControl"},
        {"Larrow", "Rarrow", "leftbtn", "rightbtn", "downbtn", "clsbtn", "invmc", "helpBut", "pausebut"},
        {"HelpMc", "instMc", "catMc", "moreMc", "wthrough1", "vidLoader", "pausemc"},
    };
    // The depth that the current layer must exceed. It rises only once a whole layer is done, so
    // parts within a layer may stand in any order among themselves.
    int floor = highestView;
    for (const auto& layer : layers) {
        int top = floor;
        for (const char* name : layer) {
            SCOPED_TRACE(name);
            const rt::Placement& p = placement(gs, name);
            EXPECT_EQ(p.from, 1);
            EXPECT_EQ(p.to, 34);
            int d = depthOf(gs, name);
            EXPECT_GT(d, floor) << "drawn under what belongs below it";
            top = std::max(top, d);
        }
        floor = top;
    }
    // The timer text is held to the full span of frames only; its depth is left free.
    EXPECT_EQ(placement(gs, "times").from, 1);
    EXPECT_EQ(placement(gs, "times").to, 34);
}

TEST(PlayArt, TheBarAndItsMarkerStandAtTheBottomAndThePanelsAreParkedOffTheStage) {
    const rt::SymbolDef& gs = symbol("GameScreen");
    struct Place {
        const char* part;
        double x, y;
    };
    const Place places[] = {{"refInvMc", 0, 380}, {"speedControl", 0, 380}, {"HelpMc", 0, 0},
                            {"instMc", 0, -470},  {"catMc", 0, 600},        {"moreMc", 0, -600}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.part);
        const rt::Placement& pl = placement(gs, p.part);
        // Stops here when there are no keys, since the lines below read the first one.
        ASSERT_FALSE(pl.keys.empty());
        EXPECT_DOUBLE_EQ(pl.keys[0].x, p.x);
        EXPECT_DOUBLE_EQ(pl.keys[0].y, p.y);
        EXPECT_DOUBLE_EQ(pl.keys[0].scaleX, 1);
        EXPECT_DOUBLE_EQ(pl.keys[0].scaleY, 1);
    }
}

TEST(PlayArt, TheBarHoldsItsShelfTheThirtyIconsUnderItsEndCapsAndTheHelpButtonOnTop) {
    // The order of this list does not matter; each icon is found by name and only the highest
    // depth among them is kept.
    const char* const items[30] = {
        "Key1",     "Mask1",    "Mask2", "Mask3",  "Mask4",  "Mask5",  "Liquid1", "Liquid2",     "Liquid3", "Wood1",
        "Wood2",    "Wood3",    "Wood4", "Shape1", "Shape2", "Shape3", "Shape4",  "Screwdriver", "Box1",    "Hairpin",
        "Hairpin1", "Scissors", "Brush", "Eye1",   "Eye2",   "Eye3",   "Book",    "Box2",        "Coin",    "Beaker"};
    const rt::SymbolDef& bar = symbol(placement(symbol("GameScreen"), "speedControl").symbol);
    EXPECT_EQ(depthOf(bar, "invBg"), 0) << "the shelf is the bar's bottom layer";
    int lastIcon = -1;
    for (const char* item : items) {
        SCOPED_TRACE(item);
        const rt::Placement& p = placement(bar, item);
        EXPECT_EQ(p.symbol, std::string("item.") + item);
        lastIcon = std::max(lastIcon, depthOf(bar, item));
    }
    // The shelf has depth 0 and thirty different names need thirty different depths, so a highest
    // depth of 30 means the icons fill 1 to 30 with nothing between them.
    EXPECT_EQ(lastIcon, 30) << "the icons follow the shelf directly";
    // The end caps have no instance name, so an unnamed placement above the last icon is taken as
    // the cover.
    bool coverAbove = false;
    for (size_t i = size_t(lastIcon) + 1; i < bar.placements.size(); ++i)
        if (bar.placements[i].instanceName.empty()) coverAbove = true;
    EXPECT_TRUE(coverAbove) << "the end caps are drawn above the icons";
    EXPECT_EQ(depthOf(bar, "helpBut"), int(bar.placements.size()) - 1) << "the help button stays on top";
}

// Lines of a row as the field lays them out, breaking at spaces where the box is full.
std::vector<std::string> wrappedLines(rt::Canvas& canvas, const game::TextPart& row, const rt::TextStyle& style) {
    std::vector<std::string> lines;
    std::string line, word;
    // The added space ends the last word, which would otherwise never be moved into a line.
    std::string text = std::string(row.text) + " ";
    for (char ch : text) {
        if (ch != ' ') {
            word += ch;
            continue;
        }
        if (word.empty()) continue;
        std::string longer = line.empty() ? word : line + " " + word;
        // A word too wide for an empty line is kept whole on its own line, so the caller's width
        // check reports it. Four units of the width are kept free: a 100-unit box breaks once the
        // longer line measures over 96.
        if (row.wrap && !line.empty() && canvas.measureText(longer, style) > row.width - 4) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        word.clear();
    }
    // Even an empty text yields one line, so the caller's count of lines minus one cannot wrap
    // below zero.
    lines.push_back(line);
    return lines;
}

TEST(PlayTexts, EveryRowFitsItsBoxAndIsLargeEnoughToRead) {
    {
        // Used only to measure text, so its size is of no matter. The block around it ends its
        // life before the font caches are released.
        hosts::CairoCanvas canvas(8, 8);
        for (const game::TextPart& row : game::playTexts()) {
            SCOPED_TRACE(std::string(row.symbol) + "." + row.instance);
            rt::TextStyle style;
            style.size = row.size;
            style.bold = row.bold;
            std::vector<std::string> lines = wrappedLines(canvas, row, style);
            for (const std::string& line : lines) EXPECT_LE(canvas.measureText(line, style), row.width - 4) << line;
            // Top margin, ascent of the first line, a step of 1.2 sizes for each further line,
            // then the descent. Two lines at size 22 give 2 + 20.9 + 26.4 + 5.5 = 54.8 units.
            double bottom = 2 + 0.95 * row.size + 1.2 * row.size * double(lines.size() - 1) + 0.25 * row.size;
            EXPECT_LE(bottom, row.height) << lines.size() << " lines";
            // 22 units are 16.5 CSS pixels on a screen 360 pixels high (the design's 480 stretched).
            // The catalogue's title labels are bound by the slot grid (100-unit icons every
            // 130): they stay at 16, set smaller still when a long title would run out.
            const bool catalogueTitle = std::string(row.symbol) == "nameMc";
            EXPECT_GE(row.size, catalogueTitle ? 16 : 22);
        }
    }
    hosts::releaseFontCaches();
}

TEST(PlayTexts, TheTimerStartsAtZeroAndEachButtonAndPanelHasItsWords) {
    std::map<std::string, std::string> words;
    // Looking up a key that has no row yields an empty string, so a missing label fails the same
    // check as a blank one.
    for (const game::TextPart& row : game::playTexts()) words[std::string(row.symbol) + "." + row.instance] = row.text;
    const rt::SymbolDef& gs = symbol("GameScreen");
    EXPECT_EQ(words["GameScreen.times"], "00:00");
    const rt::SymbolDef& help = symbol(placement(gs, "HelpMc").symbol);
    for (const char* button : {"clsBtn", "mgame", "wthrwMc", "musicMc", "instMc"}) {
        SCOPED_TRACE(button);
        std::string sym = placement(help, button).symbol;
        EXPECT_FALSE(words[sym + ".label"].empty());
    }
    const rt::SymbolDef& cat = symbol(placement(gs, "catMc").symbol);
    for (const char* button : {"it1", "it2", "it3", "it4"}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(words[placement(cat, button).symbol + ".label"].empty());
    }
    int lines = 0;
    // Searching backwards from position 0 can match only at the start, so this counts the
    // instruction panel's rows whose instance name begins with "text".
    for (const auto& [key, text] : words)
        if (key.rfind(placement(gs, "instMc").symbol + ".text", 0) == 0) ++lines;
    EXPECT_GE(lines, 7) << "the instructions explain each way to play";
    EXPECT_FALSE(words[placement(gs, "wthrough1").symbol + ".title"].empty());
}

}  // namespace
