// What the importer draws: shapes, the style cascade, transforms and gradients.
#include <gtest/gtest.h>

#include <cmath>

#include "import_fixture.h"

using artfix::import;
using artfix::onlyShape;

namespace {

// Imports small SVG snippets and checks the paths, paints, stroke styles and gradients that come
// out. A snippet becomes one shape named "t", whose layers follow document order, so the tests
// address them by index. Styles and transforms of enclosing groups must already be resolved in
// each layer, which is why the expected colours and coordinates are final values. Coordinates that
// went through a transform are compared with a tolerance of 1e-9.
rt::Rect boundsOf(const rt::ShapeLayer& l) { return l.path.bounds(); }

TEST(ImportShapes, BasicShapesBecomePathsWithSvgDefaults) {
    auto r = import(R"svg(<rect x="10" y="20" width="100" height="50" rx="5"/>
<circle cx="50" cy="60" r="10" fill="none" stroke="#ff0000"/>
<ellipse cx="0" cy="0" rx="20" ry="10"/>
<line x1="0" y1="0" x2="10" y2="5" fill="#00ff00" stroke="#000"/>
<polyline points="0,0 10,0 10,10" stroke="#000"/>
<polygon points="0 0, 10 0, 10 10"/>
<rect width="0" height="10"/>
<circle r="0"/>)svg");
    const auto& layers = onlyShape(r, "t").layers;
    // Eight elements go in, and the last two have no size. The assertion also guards the indexes
    // used below.
    ASSERT_EQ(layers.size(), 6u) << "empty rectangles and circles draw nothing";

    EXPECT_EQ(boundsOf(layers[0]), (rt::Rect{10, 20, 100, 50}));
    EXPECT_TRUE(layers[0].filled);
    EXPECT_EQ(layers[0].fill.color, 0xFF000000u) << "fill defaults to black";
    EXPECT_FALSE(layers[0].stroked) << "stroke defaults to none";
    // A rectangle with square corners takes five verbs: a move, three lines and a close. More than
    // five means that corners were added.
    EXPECT_GT(layers[0].path.verbs.size(), 5u) << "rounded corners are curves";

    EXPECT_FALSE(layers[1].filled);
    EXPECT_TRUE(layers[1].stroked);
    EXPECT_EQ(layers[1].stroke.color, 0xFFFF0000u);
    EXPECT_EQ(layers[1].strokeStyle.width, 1) << "stroke-width defaults to 1";
    // A centre of 50, 60 and a radius of 10 give 40, 50 and a size of 20. The bounds are those of
    // the path alone; the stroke does not widen them.
    EXPECT_EQ(boundsOf(layers[1]), (rt::Rect{40, 50, 20, 20}));

    EXPECT_EQ(boundsOf(layers[2]), (rt::Rect{-20, -10, 40, 20}));
    // Holds although the element sets a fill colour itself.
    EXPECT_FALSE(layers[3].filled) << "a line has no inside to fill";
    EXPECT_EQ(layers[4].path.verbs.back(), rt::PathVerb::Line) << "a polyline stays open";
    EXPECT_EQ(layers[5].path.verbs.back(), rt::PathVerb::Close) << "a polygon closes";
}

TEST(ImportShapes, RoundedRectRadiiFollowSvgRules) {
    // ry alone stands for rx too; radii are clamped to half the size.
    auto r = import(R"svg(<rect width="100" height="20" ry="4"/>
<rect width="100" height="20" rx="30" ry="30"/>)svg");
    const auto& layers = onlyShape(r, "t").layers;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].path.points[0].x, 4) << "the outline starts after the corner";
    EXPECT_EQ(layers[1].path.points[0].x, 30) << "rx fits in half the width";
    // Points 0 and 1 are the ends of the top edge, 2 and 3 the controls of the first corner, and 4
    // its end, whose y equals the radius in use. A height of 20 cuts ry from 30 to 10, while rx
    // keeps its 30.
    EXPECT_EQ(layers[1].path.points[4].y, 10) << "ry is clamped to half the height";
}

TEST(ImportStyle, InheritsOverridesAndFoldsOpacities) {
    auto r = import(R"svg(<g fill="#00ff00" stroke="#0000ff" stroke-width="3" stroke-linejoin="round">
  <rect width="1" height="1"/>
  <rect width="1" height="1" fill="#ff0000"/>
  <rect width="1" height="1" fill="#ff0000" style="fill: #123456; stroke:none"/>
  <rect width="1" height="1" stroke="none" fill="#ff0000" fill-opacity="0.5" opacity="0.5"/>
  <g fill="#ffffff"><rect width="1" height="1" fill="inherit" stroke-linecap="square" stroke-miterlimit="2"/></g>
  <path d="M0 0 L1 0 L1 1 Z M0.2 0.2 L0.8 0.2 L0.8 0.8 Z" fill-rule="evenodd" stroke-opacity="0.2"/>
</g>)svg");
    const auto& l = onlyShape(r, "t").layers;
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0].fill.color, 0xFF00FF00u) << "fill inherited";
    EXPECT_EQ(l[0].stroke.color, 0xFF0000FFu);
    EXPECT_EQ(l[0].strokeStyle.width, 3);
    EXPECT_EQ(l[0].strokeStyle.join, rt::LineJoin::Round);
    EXPECT_EQ(l[1].fill.color, 0xFFFF0000u) << "own attribute beats inherited";
    EXPECT_EQ(l[2].fill.color, 0xFF123456u) << "style beats the attribute";
    // The stroke set by the group is inherited until the style declaration switches it off.
    EXPECT_FALSE(l[2].stroked);
    // 0.5 x 0.5 x 255 is 63.75, which rounds to 64.
    EXPECT_EQ(rt::alphaOf(l[3].fill.color), 64u) << "fill-opacity x opacity = 0.25";
    // The nearest group counts: its white is taken, not the green of the outer group.
    EXPECT_EQ(l[4].fill.color, 0xFFFFFFFFu) << "inherit takes the parent's value";
    EXPECT_EQ(l[4].strokeStyle.cap, rt::LineCap::Square);
    EXPECT_EQ(l[4].strokeStyle.miterLimit, 2);
    EXPECT_EQ(l[5].fillRule, rt::FillRule::EvenOdd);
    // 0.2 x 255 is 51. The opacity applies to the stroke colour inherited from the group.
    EXPECT_EQ(rt::alphaOf(l[5].stroke.color), 51u);
}

TEST(ImportTransforms, AreBakedIntoPointsAndStrokeWidths) {
    auto r = import(R"svg(<g transform="translate(10 20) scale(2)">
  <rect x="1" y="1" width="1" height="1" stroke="#000" stroke-width="2" transform="rotate(90 1.5 1.5)"/>
</g>)svg");
    const auto& l = onlyShape(r, "t").layers;
    ASSERT_EQ(l.size(), 1u);
    rt::Rect b = boundsOf(l[0]);
    // The rotation turns the unit square about its own centre and leaves its bounds alone. The
    // group then scales before it moves: 1 x 2 + 10 = 12 across and 1 x 2 + 20 = 22 down.
    EXPECT_NEAR(b.x, 12, 1e-9);
    EXPECT_NEAR(b.y, 22, 1e-9);
    EXPECT_NEAR(b.width, 2, 1e-9);
    EXPECT_NEAR(b.height, 2, 1e-9);
    EXPECT_NEAR(l[0].strokeStyle.width, 4, 1e-9) << "an even scale scales the stroke";
    // Rotated by 90 about its centre: the first corner (1,1) lands on (2,1), then scaled and moved.
    EXPECT_NEAR(l[0].path.points[0].x, 14, 1e-9);
    EXPECT_NEAR(l[0].path.points[0].y, 22, 1e-9);
}

TEST(ImportTransforms, MirroringKeepsStrokesButUnevenScalesOfStrokesFail) {
    auto ok = import(R"svg(<rect width="2" height="1" stroke="#000" transform="scale(-3 3)"/>)svg");
    // The mirrored axis has a factor of -3, but the stroke takes its size only, so the default
    // width of 1 becomes 3.
    EXPECT_NEAR(onlyShape(ok, "t").layers[0].strokeStyle.width, 3, 1e-9);
    // A layer has a single stroke width, which cannot express a line that is twice as thick in one
    // direction, so the import reports an error.
    EXPECT_NE(artfix::importError(
                  {artfix::file(R"svg(<rect width="2" height="1" stroke="#000" transform="scale(1 2)"/>)svg")})
                  .find("t.svg:2: a stroke under a transform that scales unevenly"),
              std::string::npos);
    auto fillOnly = import(R"svg(<rect width="2" height="1" transform="skewX(30) scale(1 2)"/>)svg");
    EXPECT_EQ(onlyShape(fillOnly, "t").layers.size(), 1u) << "fills may skew and stretch";
}

// ASSERT macros cannot be used in a function that returns a value, so a wrong paint is only
// recorded here. The static empty gradient keeps the returned reference valid, and the caller's
// checks go on without reading through a null pointer.
const rt::Gradient& gradientOf(const rt::Paint& p) {
    EXPECT_TRUE(p.gradientPaint);
    static rt::Gradient none;
    return p.gradient ? *p.gradient : none;
}

TEST(ImportGradients, BoundingBoxUnitsMapOntoTheShape) {
    auto r = import(
        R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/></linearGradient></defs>
<g transform="translate(5 0)"><rect x="10" y="20" width="100" height="50" fill="url(#g)"/></g>)svg");
    const rt::Gradient& g = gradientOf(onlyShape(r, "t").layers[0].fill);
    EXPECT_EQ(g.kind, rt::GradientKind::Linear);
    EXPECT_EQ(g.x1, 0);
    EXPECT_EQ(g.y1, 0);
    EXPECT_EQ(g.x2, 1) << "x2 defaults to 100%";
    EXPECT_EQ(g.y2, 0);
    // The gradient keeps its coordinates in the unit square and the transform carries them onto
    // the box. Corner 0,0 goes to 10 + 5 = 15 and 20; corner 1,1 goes to 10 + 100 + 5 = 115 and 20
    // + 50 = 70.
    rt::Point a = g.transform.apply({0, 0}), b = g.transform.apply({1, 1});
    EXPECT_NEAR(a.x, 15, 1e-9);
    EXPECT_NEAR(a.y, 20, 1e-9);
    EXPECT_NEAR(b.x, 115, 1e-9);
    EXPECT_NEAR(b.y, 70, 1e-9);
    ASSERT_EQ(g.stops.size(), 2u);
    EXPECT_EQ(g.stops[0].color, 0xFFFFFFFFu);
}

TEST(ImportGradients, UserSpaceTransformsHrefStopsAndOpacity) {
    auto r = import(R"svg(<defs>
  <linearGradient id="base" x1="0" y1="0" x2="10" y2="0" gradientUnits="userSpaceOnUse">
    <stop offset="0%" stop-color="#ff0000" stop-opacity="0.5"/>
    <stop offset="150%" style="stop-color: #00ff00"/>
    <stop offset="0.3" stop-color="#0000ff"/>
  </linearGradient>
  <linearGradient id="turned" href="#base" x2="20" gradientTransform="rotate(90)"/>
  <radialGradient id="r" cx="0.5" cy="0.5" r="0.5" fx="0.25" fy="0.5" gradientUnits="objectBoundingBox" xlink:href="#base"/>
</defs>
<g transform="translate(5 0)">
  <rect width="40" height="40" fill="url(#turned)" fill-opacity="0.5"/>
  <rect width="40" height="20" fill="url(#r)"/>
</g>)svg");
    const auto& l = onlyShape(r, "t").layers;
    const rt::Gradient& g = gradientOf(l[0].fill);
    EXPECT_EQ(g.x2, 20) << "own attribute over the inherited one";
    // The gradient's own rotation comes first and takes 20,0 to 0,20; the group's translation then
    // gives 5,20.
    rt::Point end = g.transform.apply({g.x2, g.y2});
    EXPECT_NEAR(end.x, 5, 1e-9) << "user space: only the transforms, no bounding box";
    EXPECT_NEAR(end.y, 20, 1e-9);
    ASSERT_EQ(g.stops.size(), 3u) << "stops come from the referenced gradient";
    // The alpha is 0.5 x 0.5 x 255 = 63.75, rounded to 64. The paint's opacity is folded into the
    // stops, so there is no separate value to apply when drawing.
    EXPECT_EQ(g.stops[0].color, rt::argb(64, 255, 0, 0)) << "stop-opacity x fill-opacity";
    EXPECT_EQ(g.stops[1].offset, 1) << "offsets are clamped to 1";
    // This stop asks for 0.3, but the one before it was clamped from 150% to 1, so it is raised to
    // 1 as well.
    EXPECT_EQ(g.stops[2].offset, 1) << "and never go back";

    const rt::Gradient& radial = gradientOf(l[1].fill);
    EXPECT_EQ(radial.kind, rt::GradientKind::Radial);
    // In a radial gradient x1 and y1 hold the centre, while x2 and y2 hold the focal point.
    EXPECT_EQ(radial.x1, 0.5);
    EXPECT_EQ(radial.r, 0.5);
    EXPECT_EQ(radial.x2, 0.25) << "the focal point";
    EXPECT_EQ(radial.y2, 0.5);
    // The box is 40 by 20 and the group moves it by 5, so the focus lands at 0.25 x 40 + 5 = 15
    // and 0.5 x 20 = 10.
    rt::Point focal = radial.transform.apply({radial.x2, radial.y2});
    EXPECT_NEAR(focal.x, 15, 1e-9) << "its own units, not the inherited ones";
    EXPECT_NEAR(focal.y, 10, 1e-9);
}

TEST(ImportGradients, OneStopIsASolidColourAndFocusDefaultsToTheCentre) {
    auto r = import(R"svg(<defs><linearGradient id="one"><stop stop-color="#abcdef"/></linearGradient>
<radialGradient id="r" cx="0.3" cy="0.6"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/></radialGradient></defs>
<rect width="1" height="1" fill="url(#one)"/><rect width="1" height="1" stroke="url(#r)"/>)svg");
    const auto& l = onlyShape(r, "t").layers;
    // With one stop there is nothing to blend, so the paint becomes a plain colour and carries no
    // gradient.
    EXPECT_FALSE(l[0].fill.gradientPaint);
    EXPECT_EQ(l[0].fill.color, 0xFFABCDEFu);
    const rt::Gradient& g = gradientOf(l[1].stroke);
    // Without fx and fy the focal point takes the values of cx and cy, and a missing r becomes
    // 0.5. The paint is read from the stroke here, which accepts gradients just as a fill does.
    EXPECT_EQ(g.x2, 0.3);
    EXPECT_EQ(g.y2, 0.6);
    EXPECT_EQ(g.r, 0.5);
}

}  // namespace
