// Draws the game's first frame (the title screen) at the design size onto a
// canvas that writes SVG, so the page can paint the very same picture before
// its module has loaded. Text comes out as <text> elements naming the game's
// font, size and alignment; title_svg.py turns them into glyph outlines.
//
//     title_picture OUT.svg
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/entry.h"
#include "hosts/headless/headless_platform.h"
#include "runtime/canvas.h"
#include "runtime/render.h"
#include "runtime/stage.h"

namespace {

// The stage, the canvas and the viewBox written by main all use this one size, so a design unit is
// one unit of the SVG.
constexpr int kWidth = 800, kHeight = 480;

// Writes at most three decimals and no needless zeros, to keep the file small: 12.5 gives "12.5",
// 3 gives "3", and -0.0001, which prints as "-0.000", ends as "0".
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    std::string s = b;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The loop above stops at the point, so 100.000 becomes "100." and then "100"; the zeros
    // before the point survive.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// Leaves the alpha out: #rrggbb has no place for it, so callers add it as a separate opacity
// attribute. Eight bytes hold the sign, six digits and the terminator.
std::string hex(rt::Argb c) {
    char b[8];
    std::snprintf(b, sizeof b, "#%02x%02x%02x", rt::redOf(c), rt::greenOf(c), rt::blueOf(c));
    return b;
}

// A matrix that only moves takes the shorter translate form; the comparison is exact, so a scale
// of 1.0001 still gets the full matrix, in SVG's order a b c d e f.
std::string matrix(const rt::Matrix& m) {
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) return "translate(" + num(m.tx) + " " + num(m.ty) + ")";
    return "matrix(" + num(m.a) + " " + num(m.b) + " " + num(m.c) + " " + num(m.d) + " " + num(m.tx) + " " +
           num(m.ty) + ")";
}

// Serves both element text and double-quoted attributes, hence the quote. It works byte by byte,
// which leaves UTF-8 intact because the bytes of a multi-byte character are never one of these
// four.
std::string escaped(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '&') out += "&amp;";
        else if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else if (ch == '"') out += "&quot;";
        else out += ch;
    }
    return out;
}

// Walks verbs and points side by side: Move, Line and Close with points (0,0) and (10,0) give "M0
// 0L10 0Z". The path must hold as many points as its verbs take, since the index is not checked.
std::string pathData(const rt::Path& p) {
    std::string d;
    std::size_t i = 0;
    // Takes the next n points. The index is captured by reference, so each verb goes on where the
    // last one ended.
    auto pt = [&](int n) {
        for (int k = 0; k < n; ++k, ++i) d += num(p.points[i].x) + " " + num(p.points[i].y) + (k + 1 < n ? " " : "");
    };
    for (rt::PathVerb v : p.verbs) {
        switch (v) {
            case rt::PathVerb::Move: d += "M"; pt(1); break;
            case rt::PathVerb::Line: d += "L"; pt(1); break;
            case rt::PathVerb::Quad: d += "Q"; pt(2); break;
            case rt::PathVerb::Cubic: d += "C"; pt(3); break;
            case rt::PathVerb::Close: d += "Z"; break;
        }
    }
    return d;
}

// The Canvas calls as SVG elements, each with its absolute transform, the
// clip in force and the alpha of its saves; layers become groups.
class SvgCanvas : public rt::Canvas {
public:
    // Kept as two streams because a clip or gradient turns up in the middle of drawing, while its
    // definition belongs in the defs block that main writes ahead of the body.
    std::ostringstream defs, body;
    // What the title drew that has no SVG form here. Drawing carries on, so main can report all of
    // it in one run before it fails.
    std::vector<std::string> unsupported;

    int width() const override { return kWidth; }
    int height() const override { return kHeight; }
    void save() override { stack_.push_back(state_); }
    // Brings back transform, alpha and clip together; a restore without a save changes nothing.
    void restore() override {
        if (stack_.empty()) return;
        state_ = stack_.back();
        stack_.pop_back();
    }
    void setTransform(const rt::Matrix& m) override { state_.m = m; }
    // Multiplies where setTransform replaces: 0.5 set twice within one save draws at 0.25.
    void setGlobalAlpha(double alpha) override { state_.alpha *= alpha; }

    void fillPath(const rt::Path& path, const rt::Paint& paint, rt::FillRule rule) override {
        if (path.empty()) return;
        body << "<path d=\"" << pathData(path) << "\"" << placed() << paintAttr("fill", paint)
             << (rule == rt::FillRule::EvenOdd ? " fill-rule=\"evenodd\"" : "") << "/>\n";
    }
    void strokePath(const rt::Path& path, const rt::Paint& paint, const rt::StrokeStyle& s) override {
        if (path.empty()) return;
        // Indexed by the enum's value, here and in the tables below, so the names must stay in the
        // order of the enumerators.
        static const char* joins[] = {"miter", "round", "bevel"};
        static const char* caps[] = {"butt", "round", "square"};
        body << "<path d=\"" << pathData(path) << "\"" << placed() << " fill=\"none\"" << paintAttr("stroke", paint)
             << " stroke-width=\"" << num(s.width) << "\" stroke-linejoin=\"" << joins[int(s.join)]
             << "\" stroke-linecap=\"" << caps[int(s.cap)] << "\" stroke-miterlimit=\"" << num(s.miterLimit)
             << "\"/>\n";
    }
    // SVG has no running clip, so each call defines a new one that itself carries the clip in
    // force: after c1, the next is c2 clipped by c1, which gives the intersection. The old id must
    // therefore be written before the state takes the new one.
    void clipPath(const rt::Path& path, rt::FillRule rule) override {
        std::string id = "c" + std::to_string(++ids_);
        defs << "<clipPath id=\"" << id << "\"" << clipAttr() << "><path d=\"" << pathData(path)
             << "\" transform=\"" << matrix(state_.m) << "\""
             << (rule == rt::FillRule::EvenOdd ? " clip-rule=\"evenodd\"" : "") << "/></clipPath>\n";
        state_.clip = id;
    }
    // The colour's own alpha goes into fill-opacity and that of the saves into opacity; a viewer
    // multiplies the two.
    void fillText(const std::string& utf8, double x, double y, const rt::TextStyle& style) override {
        static const char* aligns[] = {"left", "center", "right"};
        body << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\"" << placed() << " fill=\"" << hex(style.color)
             << "\"" << opacityAttr("fill-opacity", rt::alphaOf(style.color) / 255.0) << " data-font=\""
             << escaped(style.font) << "\" data-size=\"" << num(style.size) << "\" data-bold=\""
             << (style.bold ? 1 : 0) << "\" data-align=\"" << aligns[int(style.align)] << "\">" << escaped(utf8)
             << "</text>\n";
    }
    // Only word wrapping and ink bounds ask: an average advance of the font serves both here.
    double measureText(const std::string& utf8, const rt::TextStyle& style) override {
        // Counts bytes: ten of them at size 20 measure 120, or 132 in bold.
        return double(utf8.size()) * style.size * (style.bold ? 0.66 : 0.6);
    }
    void drawImage(const rt::Image&) override { unsupported.push_back("an image"); }
    void beginLayer(double alpha, const rt::GlowFilter* glow) override {
        if (glow) unsupported.push_back("a glow");
        // The group takes the alpha in force times its own, 0.8 and 0.5 making 0.4, and the alpha
        // inside restarts at 1; otherwise the outer alpha would count twice.
        body << "<g" << opacityAttr("opacity", alpha * state_.alpha) << ">\n";
        stack_.push_back(state_);
        // Noted after the push, so that endLayer can find the state saved here.
        layerDepth_.push_back(stack_.size());
        state_.alpha = 1;
    }
    void endLayer() override {
        if (layerDepth_.empty()) return;
        // Drops saves left open inside the layer, so that restore() returns to the state from
        // before beginLayer.
        stack_.resize(layerDepth_.back());
        layerDepth_.pop_back();
        restore();
        body << "</g>\n";
    }

private:
    struct State {
        rt::Matrix m;
        double alpha = 1;
        std::string clip;
    };

    // Leaves out an opacity of 1, SVG's default. From 0.9995 up a value rounds to 1 at three
    // decimals; 254/255 is still written, as 0.996.
    static std::string opacityAttr(const char* name, double v) {
        return v >= 0.9995 ? std::string() : std::string(" ") + name + "=\"" + num(v) + "\"";
    }
    std::string clipAttr() const { return state_.clip.empty() ? "" : " clip-path=\"url(#" + state_.clip + ")\""; }
    std::string placed() const {
        return " transform=\"" + matrix(state_.m) + "\"" + clipAttr() + opacityAttr("opacity", state_.alpha);
    }
    // Returns the attribute for a fill or stroke, and for a gradient may first add its definition
    // to defs. A gradient paint without a gradient falls back to the plain colour.
    std::string paintAttr(const char* what, const rt::Paint& paint) {
        std::string w = what;
        if (!paint.gradientPaint || !paint.gradient)
            return " " + w + "=\"" + hex(paint.color) + "\"" +
                   opacityAttr((w + "-opacity").c_str(), rt::alphaOf(paint.color) / 255.0);
        const rt::Gradient& g = *paint.gradient;
        bool radial = g.kind == rt::GradientKind::Radial;
        std::ostringstream def;
        // Built without its id, because this text is also the key under which equal gradients are
        // found again.
        def << " gradientUnits=\"userSpaceOnUse\" gradientTransform=\"" << matrix(g.transform) << "\"";
        if (radial)
            def << " cx=\"" << num(g.x1) << "\" cy=\"" << num(g.y1) << "\" r=\"" << num(g.r) << "\" fx=\""
                << num(g.x2) << "\" fy=\"" << num(g.y2) << "\">";
        else
            def << " x1=\"" << num(g.x1) << "\" y1=\"" << num(g.y1) << "\" x2=\"" << num(g.x2) << "\" y2=\""
                << num(g.y2) << "\">";
        for (const rt::GradientStop& s : g.stops)
            def << "<stop offset=\"" << num(s.offset) << "\" stop-color=\"" << hex(s.color) << "\""
                << opacityAttr("stop-opacity", rt::alphaOf(s.color) / 255.0) << "/>";
        const char* tag = radial ? "radialGradient" : "linearGradient";
        // Shapes of one fill share its gradient.
        std::string& id = gradients_[std::string(tag) + def.str()];
        // The lookup creates an empty entry for a new key, so an empty id means that this gradient
        // has not been written yet.
        if (id.empty()) {
            id = "g" + std::to_string(++ids_);
            defs << "<" << tag << " id=\"" << id << "\"" << def.str() << "</" << tag << ">\n";
        }
        return " " + w + "=\"url(#" + id + ")\"";
    }

    State state_;
    std::vector<State> stack_;
    // The height of stack_ at each open layer, innermost last.
    std::vector<std::size_t> layerDepth_;
    std::map<std::string, std::string> gradients_;
    // Counts clips and gradients together.
    int ids_ = 0;
};

}  // namespace

// Exits with 2 on wrong usage and 1 when the picture cannot be drawn or written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: title_picture OUT.svg\n";
        return 2;
    }
    hosts::HeadlessPlatform platform([](const std::string&) {});
    rt::Stage stage(game::library(), platform.settings().number("frameRate", 30), 1, kWidth, kHeight);
    game::start(stage, platform);
    // As the page's first tick: outcomes so far, no time, then the whole frame.
    platform.pump(0);
    stage.advanceTime(0);
    SvgCanvas svg;
    rt::drawTree(svg, stage.root(), rt::Matrix());
    // Checked before the output is opened, so a title that cannot be drawn leaves an existing file
    // untouched.
    if (!svg.unsupported.empty()) {
        for (const std::string& what : svg.unsupported) std::cerr << "title_picture: the title draws " << what << "\n";
        return 1;
    }
    std::ofstream out(argv[1]);
    // Stretched to the window on each axis, as the game stretches its design size.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << kWidth << " " << kHeight
        << "\" preserveAspectRatio=\"none\">\n<defs>\n"
        << svg.defs.str() << "</defs>\n" << svg.body.str() << "</svg>\n";
    return out ? 0 : 1;
}
