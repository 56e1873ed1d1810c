// Everything outside the subset fails with the file, the line and what is wrong.
#include <gtest/gtest.h>

#include "import_fixture.h"

namespace {

// One row holds a fragment of SVG and the text its import must fail with. The members point at
// string literals, which live for the whole program, so the copies that gtest keeps until the
// tests run stay valid.
struct BadSvg {
    // Appears in the output of a failing check and has no effect on the result.
    const char* what;
    const char* body;     // starts on line 2 of art/t.svg
    // Starts with the expected line number and is matched as a substring, so it may stop before
    // the end of the real message.
    const char* message;  // expected after "art/t.svg:"
};

// Holds no state. The suites below all feed this one test, and their prefixes must differ because
// gtest builds the test names from them.
class Unsupported : public testing::TestWithParam<BadSvg> {};

// A fragment that imports without an error also fails here: importError then returns an empty
// string, in which nothing is found.
TEST_P(Unsupported, FailsAtItsLine) {
    const BadSvg& c = GetParam();
    // Just one file is handed over, so a reference to any other file cannot resolve. The row "use
    // of another file" depends on that.
    std::string e = artfix::importError({artfix::file(c.body)});
    // The path, the colon and the line number are searched for as one piece, so the right message
    // on the wrong line does not pass. The std::string is needed because two C strings cannot be
    // joined with +.
    EXPECT_NE(e.find(std::string("art/t.svg:") + c.message), std::string::npos) << c.what << "\n  got: " << e;
}

INSTANTIATE_TEST_SUITE_P(
    Elements, Unsupported,
    testing::Values(
        BadSvg{"text", "<rect width=\"1\" height=\"1\"/>\n<text x=\"0\">Hi</text>", "3: <text> is not supported"},
        BadSvg{"filter in defs", "<defs>\n  <filter id=\"f\"/>\n</defs>", "3: <filter> is not supported in <defs>"},
        BadSvg{"filter", "<filter id=\"f\"/>", "2: <filter> is not supported"},
        BadSvg{"image", "<g>\n<image href=\"a.png\"/></g>", "3: <image> is not supported"},
        BadSvg{"clip path", "<clipPath id=\"c\"/>", "2: <clipPath> is not supported"},
        BadSvg{"nested svg", "<svg/>", "2: <svg> is not supported"},
        BadSvg{"style sheet", "<style>rect{}</style>", "2: <style> is not supported"},
        BadSvg{"text in a group", "<g>hello</g>", "2: text content is not supported"},
        BadSvg{"unnamed drawing in defs", "<defs><rect width=\"1\" height=\"1\"/></defs>",
               "2: a drawing in <defs> needs an id"}));

INSTANTIATE_TEST_SUITE_P(
    Attributes, Unsupported,
    testing::Values(
        BadSvg{"filter attribute", "<rect width=\"1\" height=\"1\" filter=\"url(#f)\"/>",
               "2: attribute \"filter\" is not supported on <rect>"},
        BadSvg{"attribute on a later line", "<rect width=\"1\"\n      height=\"1\"\n      mask=\"url(#m)\"/>",
               "4: attribute \"mask\" is not supported on <rect>"},
        BadSvg{"clip-path", "<g clip-path=\"url(#c)\"/>", "2: attribute \"clip-path\" is not supported on <g>"},
        BadSvg{"dashes in style", "<path d=\"M0 0 L1 1\" style=\"stroke:#000; stroke-dasharray: 2 2\"/>",
               "2: style: property \"stroke-dasharray\" is not supported"},
        BadSvg{"class", "<rect class=\"a\" width=\"1\" height=\"1\"/>", "2: class is not supported"},
        BadSvg{"stop colour on a shape", "<rect stop-color=\"#fff\" width=\"1\" height=\"1\"/>",
               "2: stop-color belongs on <stop>"},
        BadSvg{"width on use", "<use href=\"#t\" width=\"3\"/>", "2: width on <use> is not supported"},
        BadSvg{"fill on use", "<g id=\"a\"/><use href=\"#a\" fill=\"#fff\"/>", "2: fill on <use> is not supported"}));

// Messages about a value are built in layers, the attribute's name and then the text of the
// value's parser, which is why some words come twice, as in "opacity: opacity must lie in 0..1".
// For gradients the line depends on where the mistake is: a bad spreadMethod is reported at that
// attribute, missing stops at the gradient, and a missing target or a shape without area at the
// shape that uses the paint. The flat line is 10 wide and 0 high, so its bounding box cannot scale
// a gradient.
INSTANTIATE_TEST_SUITE_P(
    Values, Unsupported,
    testing::Values(
        BadSvg{"short colour", "<rect width=\"1\" height=\"1\" fill=\"#12\"/>",
               "2: fill: colour \"#12\": use #rgb or #rrggbb"},
        BadSvg{"rgba", "<rect width=\"1\" height=\"1\"\n fill=\"rgba(0,0,0,0.5)\"/>",
               "3: fill: colour \"rgba(0,0,0,0.5)\" is not supported"},
        BadSvg{"bad path", "<path d=\"M0 0 L5\"/>", "2: d: command L: expected a number"},
        BadSvg{"bad transform", "<g transform=\"rotate(1 2)\"/>", "2: transform: rotate() with 2 arguments"},
        BadSvg{"negative width", "<rect width=\"-1\" height=\"1\"/>", "2: width must not be negative"},
        BadSvg{"percent size", "<rect width=\"50%\" height=\"1\"/>", "2: width: percentages are not supported"},
        BadSvg{"odd points", "<polygon points=\"0 0 1\"/>", "2: points: points has an odd number of coordinates"},
        BadSvg{"join", "<path d=\"M0 0 L1 1\" stroke=\"#000\" stroke-linejoin=\"arcs\"/>",
               "2: stroke-linejoin: stroke-linejoin \"arcs\" is not supported"},
        BadSvg{"opacity out of range", "<rect width=\"1\" height=\"1\" opacity=\"1.5\"/>",
               "2: opacity: opacity must lie in 0..1"},
        BadSvg{"fallback paint", "<rect width=\"1\" height=\"1\" fill=\"url(#g) red\"/>",
               "2: fill: paint \"url(#g) red\": fallback colours are not supported"},
        BadSvg{"missing gradient", "<rect width=\"1\" height=\"1\" fill=\"url(#nope)\"/>",
               "2: paint refers to #nope, which does not exist"},
        BadSvg{"paint is not a gradient", "<g id=\"a\"/><rect width=\"1\" height=\"1\" fill=\"url(#a)\"/>",
               "2: paint refers to #a, which is a <g>"},
        BadSvg{"reflect",
               "<linearGradient id=\"g\"\n spreadMethod=\"reflect\"><stop/><stop/></linearGradient>\n<rect width=\"1\" "
               "height=\"1\" fill=\"url(#g)\"/>",
               "3: spreadMethod \"reflect\" is not supported"},
        BadSvg{"gradient without stops",
               "<linearGradient id=\"g\"/>\n<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>",
               "2: gradient #g has no stops"},
        BadSvg{"user space percent",
               "<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" y2=\"0\" "
               "x2=\"50%\"><stop/><stop/></linearGradient><rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>",
               "2: x2 in percent is not supported with userSpaceOnUse"},
        BadSvg{"user space default",
               "<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\"><stop/><stop/></linearGradient><rect "
               "width=\"1\" height=\"1\" fill=\"url(#g)\"/>",
               "2: x1 left to its default is not supported with userSpaceOnUse"},
        BadSvg{"focal outside",
               "<radialGradient id=\"g\" fx=\"2\"><stop/><stop/></radialGradient><rect width=\"1\" height=\"1\" "
               "fill=\"url(#g)\"/>",
               "2: radial gradient #g has its focal point outside its circle"},
        BadSvg{"gradient loop",
               "<linearGradient id=\"a\" href=\"#b\"/><linearGradient id=\"b\" href=\"#a\"/>\n<rect width=\"1\" "
               "height=\"1\" fill=\"url(#a)\"/>",
               "2: gradient href chain loops back to #a"},
        BadSvg{"bad stop",
               "<linearGradient id=\"g\"><stop offset=\"x\"/><stop/></linearGradient><rect width=\"1\" height=\"1\" "
               "fill=\"url(#g)\"/>",
               "2: expected a number"},
        BadSvg{"bbox gradient on a flat line",
               "<linearGradient id=\"g\"><stop/><stop offset=\"1\"/></linearGradient>\n<line x2=\"10\" "
               "stroke=\"url(#g)\"/>",
               "3: gradient #g in objectBoundingBox units on a shape without area"}));

// Fading drawings one by one equals fading the group only if no pixel is painted twice. The two
// rects cover x 0..2 and 1..3, so at half opacity the lower one would show through in 1..2. A fill
// and a stroke on one shape overlap in the same way, and these rects have a fill without naming
// it, because SVG fills with black by default. A group or shape with an id is a part, and its rows
// expect the wording for parts.
INSTANTIATE_TEST_SUITE_P(
    Fading, Unsupported,
    testing::Values(
        BadSvg{"overlapping faded group",
               "<g opacity=\"0.5\">\n<rect width=\"2\" height=\"2\"/><rect x=\"1\" width=\"2\" height=\"2\"/></g>",
               "2: opacity on a group whose drawings overlap is not supported"},
        BadSvg{"faded fill and stroke", "<rect width=\"2\" height=\"2\" stroke=\"#000\" opacity=\"0.5\"/>",
               "2: opacity on a drawing with both fill and stroke is not supported"},
        BadSvg{"part in a faded group", "<g opacity=\"0.5\"><g id=\"p\"/></g>",
               "2: a part (a group with an id or declarations) inside a group with opacity"},
        BadSvg{
            "faded part that overlaps",
            "<g id=\"p\" opacity=\"0.5\"><rect width=\"2\" height=\"2\"/><rect x=\"1\" width=\"2\" height=\"2\"/></g>",
            "2: opacity on a part whose drawings overlap"},
        BadSvg{"faded part with fill and stroke",
               "<rect id=\"p\" width=\"2\" height=\"2\" stroke=\"#000\" opacity=\"0.5\"/>",
               "2: opacity on a part with a drawing that has both fill and stroke"}));

INSTANTIATE_TEST_SUITE_P(
    Documents, Unsupported,
    testing::Values(
        BadSvg{"unclosed tag", "<g>\n<rect width=\"1\" height=\"1\">\n</g>", "4: malformed XML"},
        BadSvg{"duplicate id", "<g id=\"a\"/>\n<g id=\"a\"/>", "3: id \"a\" is used twice (first on line 2)"},
        BadSvg{"use of nothing", "<use href=\"#nothing\"/>", "2: href \"#nothing\": no element has id \"nothing\""},
        BadSvg{"use of another file", "<use href=\"other.svg#x\"/>",
               "2: href \"other.svg#x\": art/other.svg is not among the imported files"},
        BadSvg{"use of a gradient", "<linearGradient id=\"g\"/><use href=\"#g\"/>",
               "2: href \"#g\" points at a <linearGradient>, not a drawing"},
        BadSvg{"use without a fragment", "<use href=\"other.svg\"/>", "2: href \"other.svg\" must end in #id"},
        BadSvg{"a part that holds itself", "<g id=\"a\">\n<use href=\"#a\"/></g>",
               "3: symbol \"t.a\" ends up inside itself"}));

// These cases need another root element, another path or two files at once, which a BadSvg row
// cannot express.
TEST(UnsupportedDocuments, TheRootMustBeSvgAndSymbolNamesUnique) {
    // The source is written by hand because the file helper always wraps its body in an <svg>
    // root.
    EXPECT_NE(artfix::importError({{"a/x.svg", "<g/>"}}).find("a/x.svg:1: the root element must be <svg>"),
              std::string::npos);
    // Both files have the root id "same" under different paths. Symbol names are shared by all
    // files of an import, so the second definition must be refused.
    std::string e =
        artfix::importError({artfix::file("", "", "a/one.svg", "same"), artfix::file("", "", "b/two.svg", "same")});
    // The error belongs to the later file in the list and also names the place of the first
    // definition.
    EXPECT_NE(e.find("b/two.svg:1: symbol \"same\" is defined twice (first at a/one.svg:1)"), std::string::npos) << e;
    // Opacity is accepted on parts and on plain drawings, but the root has to be refused at its
    // own line.
    EXPECT_NE(artfix::importError({{"a/x.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" opacity=\"0.5\"/>"}})
                  .find("a/x.svg:1: opacity on the root <svg> is not supported"),
              std::string::npos);
}

}  // namespace
