// A Canvas that draws nothing and writes down every drawing command with
// the device box it covers, so tests can count what a frame drew and where.
// Text is measured as half its size per byte.
#pragma once

#include <string>
#include <vector>

#include "runtime/canvas.h"

namespace fixtures {

class RecordingCanvas : public rt::Canvas {
public:
    struct Command {
        std::string kind;  // fill, stroke, text, image
        rt::Rect device;   // the command's geometry in device pixels
    };
    std::vector<Command> commands;

    RecordingCanvas(int w = 800, int h = 480) : width_(w), height_(h) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void save() override { saved_.push_back(m_); }
    void restore() override {
        if (saved_.empty()) return;
        m_ = saved_.back();
        saved_.pop_back();
    }
    void setTransform(const rt::Matrix& m) override { m_ = m; }
    void setGlobalAlpha(double) override {}
    void fillPath(const rt::Path& p, const rt::Paint&, rt::FillRule) override { add("fill", p.bounds()); }
    void strokePath(const rt::Path& p, const rt::Paint&, const rt::StrokeStyle& s) override {
        rt::Rect b = p.bounds();
        add("stroke", {b.x - s.width / 2, b.y - s.width / 2, b.width + s.width, b.height + s.width});
    }
    void clipPath(const rt::Path&, rt::FillRule) override {}
    void fillText(const std::string& t, double x, double y, const rt::TextStyle& s) override {
        double w = measureText(t, s);
        double left = s.align == rt::TextAlign::Left ? x : s.align == rt::TextAlign::Center ? x - w / 2 : x - w;
        add("text", {left, y - s.size, w, s.size * 1.25});
    }
    double measureText(const std::string& t, const rt::TextStyle& s) override { return double(t.size()) * s.size / 2; }
    void drawImage(const rt::Image& i) override { add("image", {0, 0, double(i.width), double(i.height)}); }
    void beginLayer(double, const rt::GlowFilter*) override {}
    void endLayer() override {}

private:
    void add(const char* kind, const rt::Rect& local) { commands.push_back({kind, m_.mapRect(local)}); }

    int width_, height_;
    rt::Matrix m_;
    std::vector<rt::Matrix> saved_;
};

}  // namespace fixtures
