// Path data, transform lists and colours: the attribute syntaxes of the importer.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "color.h"
#include "import_error.h"
#include "path_data.h"
#include "transform_list.h"

namespace {

// "M0,0 L10,0 C..." with coordinates rounded to 3 decimals.
std::string describe(const rt::Path& p) {
    std::ostringstream s;
    // Verbs and points are separate lists, so this index tracks the next unread point. Move and
    // Line take one point, Quad two, Cubic three and Close none.
    size_t pi = 0;
    // Writes the next point and steps past it, so the number and order of the calls in each case
    // below must match the verb.
    auto pt = [&] {
        const rt::Point& q = p.points[pi++];
        auto r = [](double v) {
            double x = std::round(v * 1000) / 1000;
            // Turns negative zero into plain zero. A value such as -0.0001 rounds to -0, which
            // would print as "-0" and break the text comparison.
            return x == 0 ? 0.0 : x;
        };
        s << r(q.x) << "," << r(q.y);
    };
    for (size_t i = 0; i < p.verbs.size(); ++i) {
        // The blank goes before every verb but the first, so there is none at the end, where an
        // exact comparison would trip over it.
        if (i) s << " ";
        switch (p.verbs[i]) {
            case rt::PathVerb::Move:
                s << "M";
                pt();
                break;
            case rt::PathVerb::Line:
                s << "L";
                pt();
                break;
            case rt::PathVerb::Quad:
                s << "Q";
                pt();
                s << " ";
                pt();
                break;
            case rt::PathVerb::Cubic:
                s << "C";
                pt();
                s << " ";
                pt();
                s << " ";
                pt();
                break;
            // Reads no point, so the index stays where it is for the verb that follows.
            case rt::PathVerb::Close:
                s << "Z";
                break;
        }
    }
    return s.str();
}

struct PathCase {
    const char* d;
    const char* expected;
};

class PathCommands : public testing::TestWithParam<PathCase> {};

// Compares the text forms, so a failure prints both outlines in a readable way.
TEST_P(PathCommands, ProduceTheSameOutlineAsSvg) {
    EXPECT_EQ(describe(svg::parsePathData(GetParam().d)), GetParam().expected) << GetParam().d;
}

// The outline contains absolute coordinates and full curves only, so shorthands must be expanded.
// S mirrors the last control point about the current point: (10,10) about (10,0) gives (10,-10).
// With no curve before it, the current point itself is the control. T chains the same way: (5,10)
// gives (15,-10), and that gives (25,10). After Z the current point is the start of the subpath,
// so "z m5 5" from a start at (10,10) moves to (15,15), and a line after Z gets a Move of its own.
INSTANTIATE_TEST_SUITE_P(
    AbsoluteRelativeAndRepeats, PathCommands,
    testing::Values(PathCase{"M10 20 L30 40", "M10,20 L30,40"}, PathCase{"m10 20 l5 5", "M10,20 L15,25"},
                    PathCase{"M0 0 10 0 10 10", "M0,0 L10,0 L10,10"},  // pairs after M are lines
                    PathCase{"m1 1 2 2 3 3", "M1,1 L3,3 L6,6"},        // ... relative after m
                    PathCase{"M0 0 L1 1 2 2", "M0,0 L1,1 L2,2"},       // repeated L
                    PathCase{"M1 2 H5 V7 h-1 v-2", "M1,2 L5,2 L5,7 L4,7 L4,5"},
                    PathCase{"M0 0 H1 2 3", "M0,0 L1,0 L2,0 L3,0"},  // repeated H
                    PathCase{"M0 0 C1 2 3 4 5 6 c1 1 2 2 3 3", "M0,0 C1,2 3,4 5,6 C6,7 7,8 8,9"},
                    PathCase{"M0 0 C1 1 2 2 3 3 4 4 5 5 6 6", "M0,0 C1,1 2,2 3,3 C4,4 5,5 6,6"},
                    PathCase{"M0 0 C0 10 10 10 10 0 S20 -10 20 0", "M0,0 C0,10 10,10 10,0 C10,-10 20,-10 20,0"},
                    PathCase{"M0 0 C0 10 10 10 10 0 s10 -10 10 0", "M0,0 C0,10 10,10 10,0 C10,-10 20,-10 20,0"},
                    PathCase{"M5 5 S10 10 15 5", "M5,5 C5,5 10,10 15,5"},            // S with nothing to reflect
                    PathCase{"M0 0 L5 5 S10 10 15 5", "M0,0 L5,5 C5,5 10,10 15,5"},  // ... also after a line
                    PathCase{"M0 0 Q5 10 10 0 T20 0", "M0,0 Q5,10 10,0 Q15,-10 20,0"},
                    PathCase{"M0 0 q5 10 10 0 t10 0 t10 0", "M0,0 Q5,10 10,0 Q15,-10 20,0 Q25,10 30,0"},
                    PathCase{"M0 0 T10 0", "M0,0 Q0,0 10,0"},
                    PathCase{"M0 0 L10 0 Z L5 5", "M0,0 L10,0 Z M0,0 L5,5"},  // a command after Z starts at the start
                    PathCase{"M10 10 l5 0 z m5 5 l1 0", "M10,10 L15,10 Z M15,15 L16,15"},
                    PathCase{"M.5.5-1-1", "M0.5,0.5 L-1,-1"},  // packed numbers
                    PathCase{"M1e1 2E-1", "M10,0.2"}, PathCase{"M1,2,3,4", "M1,2 L3,4"},
                    PathCase{"M0 0 A0 5 0 0 1 10 0", "M0,0 L10,0"},  // zero radius: a line
                    PathCase{"M0 0 A5 5 0 0 1 0 0", "M0,0"},         // arc to its start: nothing
                    PathCase{"  M 0 0  L 1 1  ", "M0,0 L1,1"}));

// Evaluates one cubic of a path, counted from 0 among the cubics alone, at t in 0..1.
rt::Point cubicAt(const rt::Path& p, size_t cubic, double t) {
    // The start of cubic i is the last point before its controls.
    size_t pi = 0;
    // A cubic stores no start, so the walk has to remember where the verb before it ended.
    rt::Point start{};
    size_t seen = 0;
    for (rt::PathVerb v : p.verbs) {
        // The number of points the verb owns, which must agree with the layout that describe
        // reads.
        int n = v == rt::PathVerb::Cubic ? 3 : v == rt::PathVerb::Quad ? 2 : v == rt::PathVerb::Close ? 0 : 1;
        // The counter advances on cubics only, since && skips it for other verbs.
        if (v == rt::PathVerb::Cubic && seen++ == cubic) {
            rt::Point a = start, b = p.points[pi], c = p.points[pi + 1], d = p.points[pi + 2];
            double u = 1 - t;
            // The Bernstein form of a cubic. At t 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, which
            // add up to 1.
            return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                    u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
        }
        pi += size_t(n);
        // The last point of a verb is its end. Close has no points and leaves the start alone; the
        // Move that the parser writes when drawing goes on after a closepath sets it again.
        if (n) start = p.points[pi - 1];
    }
    ADD_FAILURE() << "no cubic " << cubic;
    return {};
}

// The number of curve pieces the arcs of a path were split into.
size_t cubics(const rt::Path& p) { return size_t(std::count(p.verbs.begin(), p.verbs.end(), rt::PathVerb::Cubic)); }

// All rows use circles of radius 10, so one check of the distance from the centre fits them all.
struct ArcCase {
    const char* d;
    // One piece for each quarter turn: a half circle has 2, a three-quarter arc 3.
    size_t segments;
    rt::Point centre;  // of the circle the arc lies on (radius 10)
    rt::Point mid;     // the point halfway along the arc
};

class Arcs : public testing::TestWithParam<ArcCase> {};

TEST_P(Arcs, BecomeCubicsOnTheRightCircle) {
    const ArcCase& c = GetParam();
    rt::Path p = svg::parsePathData(c.d);
    // Stops the test on a wrong count, because the loop and the midpoint below ask for cubics by
    // index.
    ASSERT_EQ(cubics(p), c.segments) << c.d;
    for (size_t i = 0; i < c.segments; ++i) {
        // Samples the ends and the inside of each piece, since a curve can meet the circle at both
        // ends and still bulge between them.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            rt::Point q = cubicAt(p, i, t);
            // The tolerance is there because a cubic can only approximate a circle.
            EXPECT_NEAR(std::hypot(q.x - c.centre.x, q.y - c.centre.y), 10, 0.01) << c.d << " segment " << i;
        }
    }
    // Halfway: the middle of the middle segment for odd counts, the joint for even ones.
    rt::Point mid = c.segments % 2 ? cubicAt(p, c.segments / 2, 0.5) : cubicAt(p, c.segments / 2 - 1, 1.0);
    // Lying on the circle is not enough: the first two rows share the centre (10,0) and both ends,
    // and only the midpoint, at y -10 or 10, tells which way the arc turned.
    EXPECT_NEAR(mid.x, c.mid.x, 0.01) << c.d;
    EXPECT_NEAR(mid.y, c.mid.y, 0.01) << c.d;
}

// From (0,0) to (10,10) two circles of radius 10 are possible, with centres (0,10) and (10,0), and
// the flags choose the circle and the way round. The quarter arc about (0,10) has its middle at 10
// times the sine of 45 degrees, x 7.0711, and at y 10 - 7.0711 = 2.9289. A radius of 1 cannot span
// a chord of 20, so it grows to half of that. The last row is two quarter arcs that meet at
// (10,-10).
INSTANTIATE_TEST_SUITE_P(FlagsRadiiAndRelative, Arcs,
                         testing::Values(
                             // Half circle over the top (sweep 1 turns clockwise on screen).
                             ArcCase{"M0 0 A10 10 0 0 1 20 0", 2, {10, 0}, {10, -10}},
                             ArcCase{"M0 0 A10 10 0 0 0 20 0", 2, {10, 0}, {10, 10}},
                             ArcCase{"M10 0 a10 10 0 0 1 20 0", 2, {20, 0}, {20, -10}},
                             // Radii too small to reach are scaled up to 10.
                             ArcCase{"M0 0 A1 1 0 0 1 20 0", 2, {10, 0}, {10, -10}},
                             // Quarter and three-quarter arcs between the same points.
                             ArcCase{"M0 0 A10 10 0 0 1 10 10", 1, {0, 10}, {7.0711, 2.9289}},
                             ArcCase{"M0 0 A10 10 0 1 1 10 10", 3, {10, 0}, {17.0711, -7.0711}},
                             ArcCase{"M0 0 A10 10 0 1 0 10 10", 3, {0, 10}, {-7.0711, 17.0711}},
                             // Flags need no separators: "11" is both flags.
                             ArcCase{"M0 0 A10 10 0 1110 10", 3, {10, 0}, {17.0711, -7.0711}},
                             // Implicit repeat of A.
                             ArcCase{"M0 0 A10 10 0 0 1 10 -10 10 10 0 0 1 20 0", 2, {10, 0}, {10, -10}}));

// The ends are 40 apart, exactly the long diameter once it is turned upright, so the centre must
// be (0,20).
TEST(Arcs, RotatedEllipseKeepsItsAxes) {
    // An ellipse of radii 20 x 10 turned by 90 degrees: 20 along y.
    rt::Path p = svg::parsePathData("M0 0 A20 10 90 0 1 0 40");
    ASSERT_EQ(cubics(p), 2u);
    for (size_t i = 0; i < 2; ++i)
        for (double t : {0.0, 0.3, 0.6, 1.0}) {
            rt::Point q = cubicAt(p, i, t);
            // The equation of the turned ellipse. Had the rotation been ignored, 10 and 20 would
            // be swapped and the sum would be far from 1.
            EXPECT_NEAR(std::pow(q.x / 10, 2) + std::pow((q.y - 20) / 20, 2), 1, 0.01);
        }
    EXPECT_NEAR(cubicAt(p, 0, 1).x, 10, 0.01) << "clockwise from the top goes right of the chord";
    // Compared exactly: the arc must end on the written coordinates and not on rounded results of
    // sines and cosines.
    EXPECT_EQ(p.points.back().x, 0);
    EXPECT_EQ(p.points.back().y, 40);
}

struct BadPath {
    const char* d;
    const char* message;
};

class BadPaths : public testing::TestWithParam<BadPath> {};

// An exception of another type is not caught here and fails the test, so syntax mistakes must
// arrive as ValueError.
TEST_P(BadPaths, AreRejectedWithWhatIsWrong) {
    try {
        svg::parsePathData(GetParam().d);
        // Reached only if the parser accepted the path; without it a missing exception would pass
        // unnoticed.
        FAIL() << GetParam().d << " was accepted";
    } catch (const svg::ValueError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// In "L1 1 2" the lone 2 starts a repeated line that lacks its y. A closepath takes no numbers and
// cannot be repeated that way. In "1e" the number ends after the 1, because no exponent follows,
// and the e is left over as an unknown command.
INSTANTIATE_TEST_SUITE_P(Errors, BadPaths,
                         testing::Values(BadPath{"L10 10", "must start with a moveto"},
                                         BadPath{"10 10", "must start with a moveto"},
                                         BadPath{"M10", "command M: expected a number"},
                                         BadPath{"M0 0 L1 1 2", "command L: expected a number"},
                                         BadPath{"M0 0 Z 5 5", "numbers after a closepath"},
                                         BadPath{"M0 0 X 5", "unexpected \"X 5\""},
                                         BadPath{"M0 0 A10 10 0 2 1 5 5", "command A: expected an arc flag"},
                                         BadPath{"M0 0 L1 1e", "unexpected \"e\""}));

struct TransformCase {
    const char* text;
    rt::Point in;
    rt::Point out;
};

class Transforms : public testing::TestWithParam<TransformCase> {};

// Checks what a matrix does to a point and not its fields, so the test does not depend on how the
// matrix is stored.
TEST_P(Transforms, MapPointsAsSvgDoes) {
    const TransformCase& c = GetParam();
    rt::Point q = svg::parseTransformList(c.text).apply(c.in);
    EXPECT_NEAR(q.x, c.out.x, 1e-9) << c.text;
    EXPECT_NEAR(q.y, c.out.y, 1e-9) << c.text;
}

// A rotation about a centre moves (20,10) to (10,0) relative to (10,10), turns it to (0,10) and
// moves it back, giving (10,20); the centre itself stays put. For the matrix row, x is 1 + 3 + 5 =
// 9 and y is 2 + 4 + 6 = 12. In "scale(2) translate(10 0)" the point (1,1) first moves to (11,1)
// and then doubles to (22,2). An empty list is the identity.
INSTANTIATE_TEST_SUITE_P(
    EveryFunction, Transforms,
    testing::Values(TransformCase{"translate(10)", {1, 1}, {11, 1}},
                    TransformCase{"translate(10,20)", {1, 1}, {11, 21}}, TransformCase{"scale(2)", {1, 3}, {2, 6}},
                    TransformCase{"scale(2 3)", {1, 1}, {2, 3}}, TransformCase{"rotate(90)", {1, 0}, {0, 1}},
                    TransformCase{"rotate(90 10 10)", {20, 10}, {10, 20}},
                    TransformCase{"rotate(90 10 10)", {10, 10}, {10, 10}}, TransformCase{"skewX(45)", {0, 2}, {2, 2}},
                    TransformCase{"skewY(45)", {2, 0}, {2, 2}}, TransformCase{"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
                    TransformCase{"translate(10 0) scale(2)", {1, 1}, {12, 2}},  // the right one applies first
                    TransformCase{"scale(2) translate(10 0)", {1, 1}, {22, 2}},
                    TransformCase{"translate(10,0),scale(2)", {1, 1}, {12, 2}}, TransformCase{"", {3, 4}, {3, 4}}));

TEST(Transforms, UnknownFunctionsAndWrongArgumentCountsAreRejected) {
    // Covers a wrong count, an unknown name, a missing closing parenthesis, no arguments at all
    // and missing parentheses.
    for (const char* bad : {"rotate(1 2)", "spin(3)", "translate(1", "matrix(1 2 3)", "scale()", "translate 5"}) {
        EXPECT_THROW(svg::parseTransformList(bad), svg::ValueError) << bad;
    }
}

TEST(Colors, EveryNotationGivesOpaqueArgb) {
    struct Case {
        const char* text;
        rt::Argb argb;
    };
    // Every expected value has FF as its alpha. Short hex doubles each digit, so #a1c is AA11CC.
    // Half of 255 is 127.5 and rounds up to 80 in hex. Numbers beyond the range are clamped, 300
    // to 255 and -5 to 0, and blanks around a name are ignored.
    const Case cases[] = {
        {"#fff", 0xFFFFFFFF},   {"#3B2616", 0xFF3B2616},         {"#3b2616", 0xFF3B2616},
        {"#a1c", 0xFFAA11CC},   {"rgb(255, 0, 10)", 0xFFFF000A}, {"rgb(100%,0%,50%)", 0xFFFF0080},
        {" teal ", 0xFF008080}, {"white", 0xFFFFFFFF},           {"rgb(300, -5, 0)", 0xFFFF0000},
    };
    for (const Case& c : cases) EXPECT_EQ(svg::parseColor(c.text), c.argb) << c.text;
    // Notations with an alpha channel, other colour spaces, context-dependent names, wrong lengths
    // and the empty string must all throw and not fall back to a default colour.
    for (const char* bad : {"#12345", "#ggg", "rgba(1,2,3,0.5)", "hsl(0,0%,0%)", "currentColor", "rgb(1,2)", ""})
        EXPECT_THROW(svg::parseColor(bad), svg::ValueError) << bad;
}

}  // namespace
