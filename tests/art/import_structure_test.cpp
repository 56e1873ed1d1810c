// What the importer builds: named parts, <use>, frames, labels, spans and keys.
#include <gtest/gtest.h>

#include "declarations.h"
#include "import_fixture.h"

using artfix::import;
using artfix::symbol;

namespace {

// Finds a child by instance name. A part with several spans has one placement for each span, all
// under the same name, and nth picks among them in order, counting from 0. The result refers into
// the clip, so the import result must outlive it.
const rt::Placement& placement(const rt::SymbolDef& clip, const std::string& instance, int nth = 0) {
    // The counter goes down only when the name matches, because && stops early otherwise. With nth
    // 1 the first match compares 1 with 0 and is passed over, and the second is returned.
    for (const auto& p : clip.placements)
        if (p.instanceName == instance && nth-- == 0) return p;
    // Static, so that the reference stays valid after the return. ADD_FAILURE records the failure
    // but does not leave the function.
    static rt::Placement none;
    ADD_FAILURE() << clip.name << " has no child " << instance;
    return none;
}

TEST(ImportParts, NamedGroupsBecomeNamedChildrenInTheirOwnCoordinates) {
    // The raw string needs the svg delimiter: the text contains a closing parenthesis followed by
    // a quote, as in scale(2)">, which would end a plain raw string.
    auto r = import(R"svg(<rect width="10" height="10"/>
<g id="mchit1" transform="translate(10 20) rotate(30) scale(2)">
  <rect x="1" y="2" width="3" height="4" fill="#ff0000"/>
  <g id="lid"><circle r="2"/></g>
</g>
<rect x="50" width="10" height="10"/>)svg");
    const rt::SymbolDef& t = symbol(r, "t");
    EXPECT_EQ(t.kind, rt::SymbolKind::Clip);
    // An assertion that stops the test, because the lines below index the list. The two loose
    // rects may not be merged into one shape, since the part lies between them in depth.
    ASSERT_EQ(t.placements.size(), 3u) << "drawing before, the part, drawing after: depth order kept";
    EXPECT_EQ(t.placements[0].instanceName, "");
    EXPECT_EQ(t.placements[1].instanceName, "mchit1");
    EXPECT_EQ(t.placements[1].symbol, "t.mchit1");
    EXPECT_EQ(t.placements[2].instanceName, "");
    // Without data-keys a part has a single key, which carries its transform.
    ASSERT_EQ(t.placements[1].keys.size(), 1u);
    const rt::Keyframe& k = t.placements[1].keys[0];
    EXPECT_NEAR(k.x, 10, 1e-9);
    EXPECT_NEAR(k.y, 20, 1e-9);
    EXPECT_NEAR(k.rotation, 30, 1e-9);
    EXPECT_NEAR(k.scaleX, 2, 1e-9);
    EXPECT_NEAR(k.scaleY, 2, 1e-9);

    // The part's symbol is named after the owner and the id, while the placement keeps the bare id
    // as its instance name.
    const rt::SymbolDef& part = symbol(r, "t.mchit1");
    EXPECT_EQ(part.kind, rt::SymbolKind::Clip) << "a clip, so that it takes taps and can be found by name";
    ASSERT_EQ(part.placements.size(), 2u);
    const rt::SymbolDef& drawing = symbol(r, part.placements[0].symbol);
    // The rect keeps the numbers it was written with. The transform already sits in the
    // placement's key, so moving the path as well would apply it twice.
    EXPECT_EQ(drawing.shape->layers[0].path.bounds(), (rt::Rect{1, 2, 3, 4})) << "not transformed";
    EXPECT_EQ(part.placements[1].symbol, "t.mchit1.lid") << "nested parts are named after their owner";
}

TEST(ImportParts, TransformsAroundAPartComposeAndSkewIsRefused) {
    // Only the innermost group has an id, so the two outer groups become no parts of their own and
    // their transforms are folded into the key of "p".
    auto r = import(
        R"svg(<g transform="translate(100 0)"><g transform="scale(-1 1)"><g id="p" transform="translate(5 5)"><rect width="1" height="1"/></g></g></g>)svg");
    // The origin of "p" goes through the transforms from the inside out: (0,0) to (5,5), mirrored
    // to (-5,5), then moved to (95,5).
    const rt::Keyframe& k = placement(symbol(r, "t"), "p").keys[0];
    EXPECT_NEAR(k.x, 95, 1e-9);
    EXPECT_NEAR(k.y, 5, 1e-9);
    // A mirror can be split into scale and rotation in more than one way, so a mapped point is
    // checked instead of the single fields. The point (1,0) goes to (6,5), then (-6,5), then
    // (94,5).
    EXPECT_NEAR(rt::Matrix::fromTransform(k.x, k.y, k.scaleX, k.scaleY, k.rotation).apply({1, 0}).x, 94, 1e-9)
        << "mirrored: the runtime's transform maps like the SVG one";
    std::string e = artfix::importError({artfix::file(R"svg(<g transform="skewX(20)">
  <g id="p"><rect width="1" height="1"/></g></g>)svg")});
    EXPECT_NE(e.find("t.svg:3: a part's transform must be made of translate, rotate and scale"), std::string::npos)
        << e;
}

TEST(ImportParts, ShapesWithIdsAndAnonymousTimelineGroupsArePartsToo) {
    // The rect has an id and the group has a span; either is enough to make a part. The rect also
    // has two kinds of opacity, which must end up in different places: opacity on the placement,
    // fill-opacity in the colour of the shape.
    auto r = import(
        R"svg(<rect id="hit" x="5" y="6" width="70" height="60" opacity="0.5" transform="translate(1 1)" fill="#000" fill-opacity="0"/>
<g data-span="2-3"><rect width="1" height="1"/></g>)svg",
        R"svg( data-frames="3")svg");
    const rt::SymbolDef& t = symbol(r, "t");
    // A shape with an id is wrapped in a clip of its own, so its path is found one level further
    // down, through onlyShape.
    const rt::Placement& hit = placement(t, "hit");
    EXPECT_EQ(hit.symbol, "t.hit");
    EXPECT_EQ(hit.keys[0].alpha, 0.5) << "a part's own opacity is its alpha";
    EXPECT_EQ(hit.keys[0].x, 1);
    // The bounds start at (5,6) and not at (6,7), because translate(1 1) stays on the placement.
    const rt::ShapeData& area = artfix::onlyShape(r, "t.hit");
    EXPECT_EQ(area.layers[0].path.bounds(), (rt::Rect{5, 6, 70, 60}));
    // A fill with alpha 0 paints nothing, yet the layer must survive the import, or there would be
    // no area left to tap.
    EXPECT_EQ(rt::alphaOf(area.layers[0].fill.color), 0u) << "an invisible tap area";
    // Fetched by position, because a group without an id has no instance name to look for.
    const rt::Placement& anon = t.placements[1];
    EXPECT_EQ(anon.instanceName, "");
    EXPECT_EQ(anon.from, 2);
    EXPECT_EQ(anon.to, 3);
    EXPECT_EQ(symbol(r, anon.symbol).kind, rt::SymbolKind::Clip);
}

TEST(ImportParts, DataSymbolNamesASymbolForEveryone) {
    // The explicit name replaces the derived "t.key" for the symbol only; the placement is still
    // found by the id.
    auto r = import(R"svg(<g id="key" data-symbol="item.Key1"><rect width="1" height="1"/></g>)svg");
    EXPECT_EQ(placement(symbol(r, "t"), "key").symbol, "item.Key1");
    EXPECT_EQ(symbol(r, "item.Key1").kind, rt::SymbolKind::Clip);
}

TEST(ImportUse, PlacesTheUsedSymbolWithBothTransforms) {
    // The root's id, "knobs", differs from the file name, which shows that symbol names come from
    // ids and not from paths.
    auto other = artfix::file(R"svg(<g id="knob" transform="translate(3 0)"><circle r="4"/></g>)svg", "",
                              "art/parts/knob.svg", "knobs");
    // This file is art/t.svg, so parts/knob.svg means art/parts/knob.svg, the path given to the
    // other file above.
    auto main = artfix::file(R"svg(<defs><g id="bolt" transform="rotate(90)"><rect width="4" height="1"/></g></defs>
<use id="b1" href="#bolt" x="10" y="20" transform="scale(2)"/>
<use xlink:href="parts/knob.svg#knob" opacity="0.5" data-span="2"/>
<use id="whole" href="parts/knob.svg#knobs"/>)svg",
                             R"svg( data-frames="2")svg");
    // The file that is referred to comes second, so references must resolve whatever the order of
    // the list.
    auto r = svg::importSources({main, other});
    const rt::SymbolDef& t = symbol(r, "t");
    const rt::Placement& b1 = placement(t, "b1");
    EXPECT_EQ(b1.symbol, "t.bolt");
    // scale(2) translate(10 20) rotate(90): the bolt's origin lands on (20, 40), turned.
    EXPECT_NEAR(b1.keys[0].x, 20, 1e-9);
    // The use's x and y apply inside its own transform, so they are scaled too: (10,20) becomes
    // (20,40). Applied outside the scale they would leave the origin at (10,20).
    EXPECT_NEAR(b1.keys[0].y, 40, 1e-9);
    EXPECT_NEAR(b1.keys[0].rotation, 90, 1e-9);
    EXPECT_NEAR(b1.keys[0].scaleX, 2, 1e-9);
    // Position 1, because the group in <defs> places nothing and "b1" is therefore the first
    // child.
    const rt::Placement& knob = t.placements[1];
    EXPECT_EQ(knob.instanceName, "");
    EXPECT_EQ(knob.symbol, "knobs.knob");
    EXPECT_EQ(knob.from, 2);
    EXPECT_EQ(knob.keys[0].x, 3) << "the used element's own transform";
    EXPECT_EQ(knob.keys[0].alpha, 0.5);
    // The fragment names the root's id, so the whole file is placed as one symbol.
    EXPECT_EQ(placement(t, "whole").symbol, "knobs");
    EXPECT_EQ(symbol(r, "t.bolt").placements.size(), 1u) << "a symbol in <defs> is defined once";
}

TEST(ImportUse, ReferencedFilesAreResolvedButNotImported) {
    auto other = artfix::file(R"svg(<circle r="4"/>)svg", "", "lib/knob.svg", "knob");
    auto main = artfix::file(R"svg(<use href="../lib/knob.svg#knob"/>)svg");
    // The second list serves for lookups only: its files can be the target of an href, but their
    // symbols stay out of the result.
    auto r = svg::importSources({main}, {other});
    EXPECT_EQ(symbol(r, "t").placements[0].symbol, "knob");
    for (const auto& s : r.symbols) EXPECT_NE(s.name, "knob");
}

TEST(ImportTimeline, FramesLabelsSpansAndKeys) {
    // The labels stand for frames 1, 2 and 4, so the span "a1-a3 6" reads as 1-4 and 6, with frame
    // 5 left out. The keys use the same labels, and a2 falls inside the first span, not at its
    // start.
    auto r = import(R"svg(<g id="door" transform="translate(10 0)" data-span="a1-a3 6"
   data-keys="a2 ease=sineInOut; a3 x=50 rotation=-90 alpha=0.5; 6 y=7 visible=false hold">
  <rect width="1" height="1"/></g>)svg",
                    R"svg( data-frames="6" data-labels="a1:1, a2:2 a3:4")svg");
    const rt::SymbolDef& t = symbol(r, "t");
    EXPECT_EQ(t.frameCount, 6);
    EXPECT_EQ(t.labels, (std::vector<std::pair<std::string, int>>{{"a1", 1}, {"a2", 2}, {"a3", 4}}));
    // One element with two spans gives two placements with the same name, told apart by the index.
    const rt::Placement& first = placement(t, "door", 0);
    const rt::Placement& second = placement(t, "door", 1);
    EXPECT_EQ(first.from, 1);
    EXPECT_EQ(first.to, 4);
    EXPECT_EQ(second.from, 6);
    EXPECT_EQ(second.to, 6);

    // The first written key is on frame 2 while the span starts on 1, so a key is added there.
    ASSERT_EQ(first.keys.size(), 3u) << "a key at the span's start, then the written keys";
    EXPECT_EQ(first.keys[0].frame, 1);
    // The key at a2 writes no x, so the 10 comes from the element's transform.
    EXPECT_EQ(first.keys[0].x, 10) << "before the first key a part shows that key";
    EXPECT_EQ(first.keys[1].frame, 2);
    EXPECT_EQ(first.keys[1].ease, rt::Ease::SineInOut);
    EXPECT_EQ(first.keys[2].frame, 4);
    EXPECT_EQ(first.keys[2].x, 50);
    EXPECT_EQ(first.keys[2].rotation, -90);
    EXPECT_EQ(first.keys[2].alpha, 0.5);
    EXPECT_EQ(first.keys[2].ease, rt::Ease::Linear) << "easing is per key, not carried";
    // Frame 6 has a written key of its own, so this span needs no added one.
    ASSERT_EQ(second.keys.size(), 1u);
    const rt::Keyframe& last = second.keys[0];
    // State runs on across the gap between spans: x was last set to 50 by the key at a3, and the
    // key at 6 writes only y and visible.
    EXPECT_EQ(last.x, 50) << "carried over from the key before";
    EXPECT_EQ(last.y, 7);
    EXPECT_FALSE(last.visible);
    // The word hold switches off the tween from this key to the next.
    EXPECT_FALSE(last.tweened);
}

TEST(ImportTimeline, ASpanAfterAHeldKeyStartsWithThatKeysState) {
    // Calls the parsers directly, without any SVG around them. The timeline comes first because
    // frame numbers in keys and spans are read against it.
    svg::Timeline tl;
    tl.frames = 10;
    // The state before any key, which an import would take from the element's transform.
    rt::Keyframe base;
    auto specs = svg::parseKeys("2 x=5 hold; 8 x=9", tl);
    auto keys = svg::resolveKeys(base, specs, svg::parseSpans("1-3 5-9", tl));
    ASSERT_EQ(keys.size(), 2u);
    ASSERT_EQ(keys[1].size(), 2u);
    // No key was written for frame 5. The start key is made from the held key at frame 2, which is
    // possible because nothing moves before frame 8.
    EXPECT_EQ(keys[1][0].frame, 5);
    EXPECT_EQ(keys[1][0].x, 5);
    EXPECT_FALSE(keys[1][0].tweened) << "held until frame 8";
    EXPECT_EQ(keys[1][1].x, 9);
    // A motion that runs on past the end of the first span keeps its target.
    auto moving = svg::resolveKeys(base, svg::parseKeys("1; 5 x=4", tl), svg::parseSpans("1-3 5", tl));
    // The key at frame 5 lies beyond the first span, 1-3, but stays in its list: frames 2 and 3
    // are on the way to x=4 and would have no target without it.
    ASSERT_EQ(moving[0].size(), 2u);
    EXPECT_EQ(moving[0][1].frame, 5);
}

struct BadDeclaration {
    const char* what;
    // Must begin with a blank, since it is appended directly after the closing quote of the root's
    // id.
    const char* rootAttrs;
    const char* body;
    const char* message;  // after "t.svg:"
};

class BadDeclarations : public testing::TestWithParam<BadDeclaration> {};

// Works like the test for unsupported SVG, but the rows can also put attributes on the root.
TEST_P(BadDeclarations, FailWithFileAndLine) {
    const BadDeclaration& c = GetParam();
    std::string e = artfix::importError({artfix::file(c.body, c.rootAttrs)});
    EXPECT_NE(e.find(std::string("t.svg:") + c.message), std::string::npos) << c.what << ": " << e;
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, BadDeclarations,
    testing::Values(
        BadDeclaration{"no frames", R"svg( data-frames="0")svg", "", "1: data-frames must be a whole number"},
        BadDeclaration{"label past the end", R"svg( data-frames="16" data-labels="a1:1 a5:17")svg", "",
                       "1: data-labels: label a5 at frame 17 is outside 1..16"},
        BadDeclaration{"label twice", R"svg( data-frames="4" data-labels="a1:1 a1:2")svg", "",
                       "1: data-labels: label a1 is given twice"},
        BadDeclaration{"two labels on a frame", R"svg( data-frames="4" data-labels="a1:1 a2:1")svg", "",
                       "1: data-labels: labels a1 and a2 are both on frame 1"},
        BadDeclaration{"label syntax", R"svg( data-frames="4" data-labels="a1=1")svg", "",
                       "1: data-labels: label \"a1=1\" must be name:frame"},
        BadDeclaration{"span past the end", R"svg( data-frames="4")svg", R"svg(<g id="p" data-span="2-5"/>)svg",
                       "2: data-span: frame 5 is outside 1..4"},
        BadDeclaration{"span backwards", R"svg( data-frames="4")svg", R"svg(<g id="p" data-span="3-2"/>)svg",
                       "2: data-span: span 3-2 ends before it starts"},
        BadDeclaration{"spans overlap", R"svg( data-frames="6")svg", R"svg(<g id="p" data-span="1-3 3-4"/>)svg",
                       "2: data-span: span 3-4 overlaps"},
        BadDeclaration{"unknown label", R"svg( data-frames="4")svg", R"svg(<g id="p" data-span="a9"/>)svg",
                       "2: data-span: \"a9\" is neither a frame number nor a label"},
        BadDeclaration{"keys out of order", R"svg( data-frames="9")svg",
                       "<g id=\"p\"\n   data-keys=\"1 x=0; 5 x=1; 3 x=2\"/>",
                       "3: data-keys: key at frame 3 comes after the key at frame 5"},
        BadDeclaration{"key outside the span", R"svg( data-frames="9")svg",
                       R"svg(<g id="p" data-span="1-4" data-keys="6 x=1"/>)svg",
                       "2: data-keys: key at frame 6 is outside the part's frames"},
        BadDeclaration{"span starts mid-motion", R"svg( data-frames="9")svg",
                       R"svg(<g id="p" data-span="1-2 4-9" data-keys="1; 6 x=3"/>)svg",
                       "2: data-keys: the span starting at frame 4 starts in the middle of the motion"},
        BadDeclaration{"unknown easing", R"svg( data-frames="9")svg", R"svg(<g id="p" data-keys="1 ease=wobbly"/>)svg",
                       "2: data-keys: unknown easing \"wobbly\""},
        BadDeclaration{"unknown key property", R"svg( data-frames="9")svg", R"svg(<g id="p" data-keys="1 skew=3"/>)svg",
                       "2: data-keys: unknown key property \"skew\""},
        BadDeclaration{"bad key number", R"svg( data-frames="9")svg", R"svg(<g id="p" data-keys="1 x=left"/>)svg",
                       "2: data-keys: x=left is not a number"},
        BadDeclaration{"alpha above one", R"svg( data-frames="9")svg", R"svg(<g id="p" data-keys="1 alpha=2"/>)svg",
                       "2: data-keys: alpha=2 is outside 0..1"},
        BadDeclaration{"misspelt declaration", "", R"svg(<g id="p" data-lables="a1:1"/>)svg",
                       "2: unknown declaration \"data-lables\""},
        BadDeclaration{"keys on the root", R"svg( data-keys="1 x=0")svg", "", "1: data-keys is not allowed"},
        BadDeclaration{"frames on a use", "", R"svg(<use href="#t" data-frames="3"/>)svg",
                       "2: data-frames is not allowed"},
        BadDeclaration{"frames on a shape", "", R"svg(<rect id="r" data-frames="3" width="1" height="1"/>)svg",
                       "2: data-frames is not allowed"}));

}  // namespace
