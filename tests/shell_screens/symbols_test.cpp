// The shell's symbols as the art and the table of words define them: the
// frames, labels and named parts the shell's code looks for, the words
// fitting their boxes, and the controls and dimmers working on the stage.
#include <algorithm>
#include <cmath>
#include <set>

#include "game/shell/shell_texts.h"
#include "hosts/cairo/cairo_canvas.h"
#include "screens_fixture.h"

namespace shellscreens {
namespace {

using Span = std::pair<int, int>;

// What is expected of one part of a symbol. A part may be placed several times, and spans must
// then list the first and last frame of each placement in ascending order, because only the spans
// found are sorted before the comparison.
struct PartSpec {
    const char* instance;  // "" for an unnamed part, found by its symbol
    const char* symbol;    // "" when any symbol will do
    std::vector<Span> spans;
    rt::SymbolKind kind = rt::SymbolKind::Clip;
};

// What is expected of one symbol. Labels may stand in any order, as both sides are sorted. Extra
// placements are accepted unless onlyThese is set.
struct SymbolSpec {
    const char* name;
    int frames;
    std::vector<std::pair<std::string, int>> labels;
    std::vector<PartSpec> parts;
    bool onlyThese = false;  // no other named part
};

const rt::SymbolKind kText = rt::SymbolKind::Text;

// The expectations as data, built on the first call and shared after that. A part the shell's code
// comes to rely on needs an entry here to be checked.
const std::vector<SymbolSpec>& expectedSymbols() {
    static const std::vector<SymbolSpec> specs = {
        {"AppRoot", 1, {}, {{"game1", "", {{1, 1}}}, {"gameAll", "ScreenFlow", {{1, 1}}}}, true},
        {"ScreenFlow",
         6,
         {{"start", 2}, {"how", 3}, {"ins", 4}, {"game", 5}, {"cong", 6}},
         {{"", "ScreenFlow.titleScreen", {{1, 2}}},
          // The title's controls from frame 1, so that the first frame drawn has them.
          {"playbtn", "", {{1, 2}}},
          {"insbtn", "", {{1, 2}}},
          {"wmc", "", {{1, 2}, {6, 6}}},
          {"NewAppMc", "", {{1, 2}}},
          {"skipbtn", "", {{3, 3}}},
          {"backBut", "", {{4, 4}}},
          {"games", "GameScreen", {{5, 5}}},
          {"bLoader", "", {{5, 5}}},
          {"plyAgain", "", {{6, 6}}},
          {"logoMc", "", {{6, 6}}},
          {"QuitBtn", "", {{6, 6}}},
          {"finalTime", "", {{6, 6}}, kText},
          {"exitBg", "ExitDialog", {{1, 6}}},
          {"soundMc", "VolumePanel", {{1, 6}}}}},
        {"ExitDialog", 1, {}, {{"conBtn", "", {{1, 1}}}, {"exitBtn", "", {{1, 1}}}}},
        {"VolumePanel",
         1,
         {},
         {{"cls", "", {{1, 1}}}, {"track_mc", "VolumeSlider", {{1, 1}}}, {"sound_mc", "VolumeSlider", {{1, 1}}}}},
        {"VolumeSlider", 1, {}, {{"slider_mc", "VolumeSlider.slider_mc", {{1, 1}}}}},
        {"VolumeSlider.slider_mc", 1, {}, {{"txt", "", {{1, 1}}, kText}}},
        {"RatingDialog",
         1,
         {},
         {{"title", "", {{1, 1}}, kText},
          {"message", "", {{1, 1}}, kText},
          {"rateBtn", "RatingDialog.rateBtn", {{1, 1}}},
          {"laterBtn", "RatingDialog.laterBtn", {{1, 1}}},
          {"neverBtn", "RatingDialog.neverBtn", {{1, 1}}}}},
        {"RatingDialog.rateBtn", 1, {}, {{"label", "", {{1, 1}}, kText}}},
        {"RatingDialog.laterBtn", 1, {}, {{"label", "", {{1, 1}}, kText}}},
        {"RatingDialog.neverBtn", 1, {}, {{"label", "", {{1, 1}}, kText}}},
    };
    return specs;
}

bool matches(const rt::Placement& p, const PartSpec& part) {
    // A named part is matched by its name alone. One placed with the wrong symbol is therefore
    // still found, and the test reports the symbol instead of a missing part.
    if (*part.instance) return p.instanceName == part.instance;
    return p.instanceName.empty() && p.symbol == part.symbol;
}

TEST(ShellSymbols, FramesLabelsAndPartsAreThoseTheShellUses) {
    const rt::SymbolLibrary& lib = game::library();
    for (const SymbolSpec& spec : expectedSymbols()) {
        SCOPED_TRACE(spec.name);
        const rt::SymbolDef* def = lib.find(spec.name);
        ASSERT_NE(def, nullptr);
        ASSERT_EQ(def->kind, rt::SymbolKind::Clip);
        EXPECT_EQ(def->frameCount, spec.frames);
        // Copied because the definition is const and the sort works in place.
        auto labels = def->labels;
        auto wanted = spec.labels;
        std::sort(labels.begin(), labels.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(labels, wanted);
        for (const PartSpec& part : spec.parts) {
            SCOPED_TRACE(*part.instance ? part.instance : part.symbol);
            std::vector<Span> spans;
            for (const rt::Placement& p : def->placements) {
                if (!matches(p, part)) continue;
                // Collects every placement of the part: wmc, on the title and on the last screen,
                // gives {1, 2} and {6, 6}.
                spans.push_back({p.from, p.to});
                if (*part.symbol) {
                    EXPECT_EQ(p.symbol, part.symbol);
                }
                const rt::SymbolDef* child = lib.find(p.symbol);
                ASSERT_NE(child, nullptr);
                // Tells a text field from a clip, which the names alone cannot.
                EXPECT_EQ(child->kind, part.kind);
            }
            std::sort(spans.begin(), spans.end());
            // Also catches a part that is not there at all: nothing matched, so spans is empty.
            EXPECT_EQ(spans, part.spans);
        }
        if (spec.onlyThese) {
            for (const rt::Placement& p : def->placements) {
                // The check the other way round, from the placements back to the table. An unnamed
                // placement passes only if its symbol is listed with an empty instance.
                bool known = std::any_of(spec.parts.begin(), spec.parts.end(),
                                         [&](const PartSpec& part) { return matches(p, part); });
                EXPECT_TRUE(known) << "unexpected part \"" << p.instanceName << "\" (" << p.symbol << ")";
            }
        }
    }
}

// The loading indicator turns: a clip of its own whose drawing rotates from frame to frame.
TEST(ShellSymbols, TheLoaderIsAnAnimatedClip) {
    const rt::SymbolLibrary& lib = game::library();
    const rt::SymbolDef* flow = lib.find("ScreenFlow");
    ASSERT_NE(flow, nullptr);
    auto it = std::find_if(flow->placements.begin(), flow->placements.end(),
                           [](const rt::Placement& p) { return p.instanceName == "bLoader"; });
    ASSERT_NE(it, flow->placements.end());
    const rt::SymbolDef* loader = lib.find(it->symbol);
    ASSERT_NE(loader, nullptr);
    EXPECT_GT(loader->frameCount, 1);
    bool turns = false;
    // One change of rotation between neighbouring keys is enough. A placement with fewer than two
    // keys has nothing to compare and is passed over.
    for (const rt::Placement& p : loader->placements)
        for (size_t k = 1; k < p.keys.size(); ++k)
            if (p.keys[k].rotation != p.keys[k - 1].rotation) turns = true;
    EXPECT_TRUE(turns);
}

// Lines of a row as the text field lays them out: explicit breaks, then word wrap.
std::vector<std::string> layoutLines(rt::Canvas& canvas, const game::TextPart& row, const rt::TextStyle& style) {
    std::vector<std::string> lines;
    std::string text = row.text;
    size_t start = 0;
    while (true) {
        // Each turn of the loop takes the text up to the next line break, or the rest when there
        // is none.
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!row.wrap) {
            lines.push_back(para);
        } else {
            std::string line, word;
            std::vector<std::string> words;
            // The added space closes the last word, which would otherwise stay in word and be
            // lost. Several spaces in a row count as one, since empty words are not kept.
            for (char ch : para + " ") {
                if (ch == ' ') {
                    if (!word.empty()) words.push_back(word);
                    word.clear();
                } else {
                    word += ch;
                }
            }
            for (const std::string& w : words) {
                std::string tryLine = line.empty() ? w : line + " " + w;
                // A line is broken before the word that would overflow it: if "one two" fits and
                // "one two three" does not, the lines are "one two" and "three". A first word is
                // taken even when too wide, which avoids an empty line and leaves the overflow for
                // expectRowsFit to report. Both use the limit row.width - 4 and must change
                // together.
                if (!line.empty() && canvas.measureText(tryLine, style) > row.width - 4) {
                    lines.push_back(line);
                    line = w;
                } else {
                    line = tryLine;
                }
            }
            // Runs for a blank paragraph too, so "a", an empty line and "b" count as three lines
            // and take up their height.
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        // After a break at the very end start equals the text's length, which substr accepts,
        // giving one last empty line.
        start = nl + 1;
    }
    return lines;
}

void expectRowsFit(hosts::CairoCanvas& canvas) {
    for (const game::TextPart& row : game::shellTexts()) {
        SCOPED_TRACE(std::string(row.symbol) + "." + row.instance);
        rt::TextStyle style;
        // Only size and weight come from the row; the rest of the style keeps its defaults.
        style.size = row.size;
        style.bold = row.bold;
        std::vector<std::string> lines = layoutLines(canvas, row, style);
        // For rows that do not wrap this is the only check on width, since layoutLines returns
        // their paragraphs uncut.
        for (const std::string& line : lines) EXPECT_LE(canvas.measureText(line, style), row.width - 4) << line;
        // The last line's descenders stay inside the box.
        double bottom = 2 + 0.95 * row.size + 1.2 * row.size * double(lines.size() - 1) + 0.25 * row.size;
        // Three lines at size 22 reach 2 + 20.9 + 52.8 + 5.5 = 81.2 units. layoutLines returns at
        // least one line, so size() - 1 cannot wrap below zero.
        EXPECT_LE(bottom, row.height) << lines.size() << " lines";
        // 22 units are 16.5 CSS pixels on a screen 360 pixels high (the design's 480 stretched).
        EXPECT_GE(row.size, 22) << "reading text is at least 22 units";
    }
}

TEST(ShellTexts, EveryRowFitsItsBox) {
    {
        // The canvas only measures and nothing is drawn on it, so its size does not matter. The
        // inner block ends its life before the font caches are released.
        hosts::CairoCanvas canvas(8, 8);
        expectRowsFit(canvas);
    }
    hosts::releaseFontCaches();
}

// Every text field on every screen lies inside the drawing it is written on.
void expectTextsInsideTheirDrawing(rt::DisplayObject& o) {
    // Checks each text against the other children of the same parent and goes down into every
    // visible child that is not a text.
    for (int i = 0; i < o.numChildren(); ++i) {
        rt::DisplayObject* c = o.childAt(i);
        // Skips a hidden child with all it holds, so the texts of a dialog are checked only while
        // it is shown.
        if (!c->visible()) continue;
        if (c->kind() == rt::ObjectKind::Text) {
            // Measured in the parent's coordinates, as the drawings below are, so the boxes can be
            // compared whatever the scale of the stage.
            rt::Rect box = c->bounds(&o);
            rt::Rect drawn;
            bool any = false;
            for (int j = 0; j < o.numChildren(); ++j) {
                rt::DisplayObject* s = o.childAt(j);
                if (s->kind() == rt::ObjectKind::Text) continue;
                rt::Rect b = s->bounds(&o);
                // The first drawing is taken as it is and later ones are joined to it, so the
                // value drawn starts with has no part in the result.
                drawn = any ? drawn.united(b) : b;
                any = true;
            }
            // Ends the check for this parent only; the callers further up go on with their other
            // children.
            ASSERT_TRUE(any) << c->name() << " is written on nothing";
            // Half a unit of slack on each side absorbs rounding in the bounds.
            EXPECT_TRUE(box.x >= drawn.x - 0.5 && box.y >= drawn.y - 0.5 &&
                        box.x + box.width <= drawn.x + drawn.width + 0.5 &&
                        box.y + box.height <= drawn.y + drawn.height + 0.5)
                << o.name() << "." << c->name() << " spills out of its drawing";
        } else {
            expectTextsInsideTheirDrawing(*c);
        }
    }
}

// The controls of each screen, and the shown dialog's and panel's.
struct ScreenControls {
    const char* screen;
    std::vector<const char*> controls;
};

// The tests go through these rows in order on one running app, so each screen is entered from the
// one before it.
const std::vector<ScreenControls>& screenControls() {
    static const std::vector<ScreenControls> rows = {
        {"start", {"gameAll.playbtn", "gameAll.insbtn", "gameAll.wmc", "gameAll.NewAppMc"}},
        {"how", {"gameAll.skipbtn"}},
        {"ins", {"gameAll.backBut"}},
        {"cong", {"gameAll.plyAgain", "gameAll.wmc", "gameAll.logoMc", "gameAll.QuitBtn"}},
    };
    return rows;
}

class ShellStage : public ScreensTest {
protected:
    // Tap area in design units: the control's bounds in ScreenFlow's coordinates.
    rt::Rect designBounds(rt::DisplayObject* o) { return o->bounds(&flow()); }

    // Checks the controls that are showing now, so the caller must first bring up their screen or
    // overlay and let a frame pass. Sizes and distances are in the 800 by 480 units of the design.
    void expectControlsWork(const std::vector<const char*>& controls) {
        std::vector<rt::Rect> areas;
        for (const char* path : controls) {
            SCOPED_TRACE(path);
            rt::DisplayObject* o = find(path);
            // A missing control ends the whole helper, so the ones after it in the list are not
            // checked.
            ASSERT_NE(o, nullptr);
            rt::Rect b = designBounds(o);
            EXPECT_GE(b.width, 60);
            EXPECT_GE(b.height, 60);
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            EXPECT_LE(b.x + b.width, 800);
            EXPECT_LE(b.y + b.height, 480);
            // A tap at its middle reaches it: nothing drawn over it takes the tap.
            EXPECT_EQ(stage->targetAt(centreOf(o)), o);
            for (const rt::Rect& other : areas) {
                // The earlier control's area is grown by 8 units on every side: one from x 100 to
                // 160 becomes 92 to 168, so a neighbour level with it that starts at 165 fails.
                rt::Rect gap{other.x - 8, other.y - 8, other.width + 16, other.height + 16};
                EXPECT_FALSE(gap.intersects(b)) << "closer than 8 units to another control";
            }
            // Added after the comparisons, so a control is not held against itself and each pair
            // is compared once.
            areas.push_back(b);
        }
    }
};

TEST_F(ShellStage, EveryScreenHasItsControlsTappableAndItsWordsOnTheirDrawings) {
    startApp();
    for (const ScreenControls& s : screenControls()) {
        SCOPED_TRACE(s.screen);
        flow().gotoScreen(s.screen);
        frames(1);
        // Stops here if the jump did not arrive, as the checks below would then report on the
        // wrong screen.
        ASSERT_EQ(flow().screen(), s.screen);
        expectControlsWork(s.controls);
        expectTextsInsideTheirDrawing(*stage->document());
    }
}

TEST_F(ShellStage, TheDialogAndThePanelCoverTheStageAndKeepTheirControlsTappable) {
    startApp();
    struct Overlay {
        const char* path;
        std::vector<const char*> controls;
        // These are the shell's own functions for opening and closing, so the test also shows that
        // they work as a pair.
        std::function<void(game::ScreenFlow&)> show, hide;
    };
    const Overlay overlays[] = {
        {"gameAll.exitBg",
         {"gameAll.exitBg.conBtn", "gameAll.exitBg.exitBtn"},
         [](game::ScreenFlow& f) { f.gamepfun(); },
         [](game::ScreenFlow& f) { f.cfun(); }},
        {"gameAll.soundMc",
         {"gameAll.soundMc.cls", "gameAll.soundMc.track_mc.slider_mc", "gameAll.soundMc.sound_mc.slider_mc"},
         [](game::ScreenFlow& f) { f.muteFun(); },
         [](game::ScreenFlow& f) { f.soundClsFun(); }},
    };
    for (const Overlay& o : overlays) {
        SCOPED_TRACE(o.path);
        o.show(flow());
        frames(1);
        rt::DisplayObject* overlay = find(o.path);
        ASSERT_TRUE(overlay && overlay->visible());
        // One unit inside each corner. startApp's default stage is as large as the design, so
        // these stage points are design points too. Getting the overlay itself back means its
        // dimmer reaches the edges and keeps taps from the controls beneath.
        for (rt::Point corner : {rt::Point{1, 1}, rt::Point{799, 1}, rt::Point{1, 479}, rt::Point{799, 479}})
            EXPECT_EQ(stage->targetAt(corner), overlay) << corner.x << "," << corner.y;
        expectControlsWork(o.controls);
        expectTextsInsideTheirDrawing(*overlay);
        // Closed before the next turn, or the dialog would still be open while the panel is
        // checked.
        o.hide(flow());
        frames(1);
        EXPECT_FALSE(overlay->visible());
    }
}

// Each slider's bounds start at its top-left corner, and its knob stands at
// half its travel, so the volumes start at 0.5 from the drawing itself.
TEST_F(ShellStage, SlidersStartAtTheirCornerWithTheKnobHalfway) {
    startApp();
    for (const char* slider : {"gameAll.soundMc.track_mc", "gameAll.soundMc.sound_mc"}) {
        SCOPED_TRACE(slider);
        rt::DisplayObject* track = find(slider);
        ASSERT_NE(track, nullptr);
        rt::DisplayObject* knob = track->childByName("slider_mc");
        ASSERT_NE(knob, nullptr);
        // Both boxes are in the track's own coordinates, so the stage's scale and the panel's
        // position drop out.
        rt::Rect t = track->bounds(track);
        rt::Rect k = knob->bounds(track);
        EXPECT_DOUBLE_EQ(t.x, 0);
        EXPECT_DOUBLE_EQ(t.y, 0);
        EXPECT_DOUBLE_EQ(knob->y(), 0);
        EXPECT_DOUBLE_EQ(k.x, knob->x()) << "the knob's origin is its left edge";
        // The knob's left edge runs from 0 to the track's width less its own. With a track 300
        // wide and a knob 40 wide the travel would be 260 and the knob would have to stand at 130.
        double travel = t.width - k.width;
        EXPECT_GT(travel, 150) << "long enough to set a volume by finger";
        // An exact match, so redrawing the track or the knob at another width means moving the
        // knob as well.
        EXPECT_DOUBLE_EQ(knob->x(), travel / 2);
    }
}

}  // namespace
}  // namespace shellscreens
