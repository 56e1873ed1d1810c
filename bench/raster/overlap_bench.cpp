// How long one pixel-precise overlap test of two 100 x 100 objects takes:
// make the bitmap of the intersection, draw A red, draw B white by
// difference, find the cyan bounds, free the bitmap.
#include <chrono>
#include <cstdio>
#include <memory>

#include "runtime/display_object.h"
#include "runtime/raster/offscreen_bitmap.h"

namespace {

using Clock = std::chrono::steady_clock;

const rt::ColorTransform kRed{1, 1, 1, 1, 255, -255, -255, 255};
const rt::ColorTransform kWhite{1, 1, 1, 1, 255, 255, 255, 255};

rt::ShapeLayer fillLayer(rt::Path path, rt::Argb color, rt::FillRule rule = rt::FillRule::NonZero) {
    rt::ShapeLayer l;
    l.path = std::move(path);
    l.filled = true;
    l.fill = rt::Paint::solid(color);
    l.fillRule = rule;
    return l;
}

rt::ShapeLayer strokeLayer(rt::Path path, double width, rt::LineJoin join, rt::LineCap cap) {
    rt::ShapeLayer l;
    l.path = std::move(path);
    l.stroked = true;
    l.stroke = rt::Paint::solid(0xFF202020);
    l.strokeStyle.width = width;
    l.strokeStyle.join = join;
    l.strokeStyle.cap = cap;
    return l;
}

// A brush-like object: a rounded handle, an elliptical head and a curved stroke.
std::shared_ptr<rt::DisplayObject> brushObject() {
    auto data = std::make_shared<rt::ShapeData>();
    data->layers.push_back(fillLayer(rt::Path().roundRect(40, 0, 20, 60, 8, 8), 0xFF8B5A2B));
    data->layers.push_back(fillLayer(rt::Path().ellipse(50, 75, 45, 24), 0xFFE0C080));
    rt::Path bristles;
    bristles.moveTo(8, 80).cubicTo(30, 100, 70, 60, 92, 90);
    data->layers.push_back(strokeLayer(bristles, 6, rt::LineJoin::Round, rt::LineCap::Round));
    auto root = std::make_shared<rt::DisplayObject>();
    root->addChild(std::make_shared<rt::Shape>(data));
    return root;
}

// A hit area: a star, a frame with a hole and a zig-zag stroke.
std::shared_ptr<rt::DisplayObject> areaObject() {
    auto data = std::make_shared<rt::ShapeData>();
    rt::Path star;
    star.moveTo(50, 0).lineTo(79, 90).lineTo(2, 34).lineTo(98, 34).lineTo(21, 90).close();
    data->layers.push_back(fillLayer(star, 0xFF3366CC, rt::FillRule::EvenOdd));
    rt::Path frame;
    frame.rect(0, 0, 100, 100).rect(10, 10, 80, 80);
    data->layers.push_back(fillLayer(frame, 0xFF226622, rt::FillRule::EvenOdd));
    rt::Path zig;
    zig.moveTo(5, 95).lineTo(30, 60).lineTo(55, 95).lineTo(80, 60).lineTo(95, 95);
    data->layers.push_back(strokeLayer(zig, 4, rt::LineJoin::Miter, rt::LineCap::Square));
    auto root = std::make_shared<rt::DisplayObject>();
    root->addChild(std::make_shared<rt::Shape>(data));
    return root;
}

// One overlap test at `accuracy`; returns the shared pixels' bounds.
rt::Rect overlap(const rt::DisplayObject& a, const rt::DisplayObject& b, double accuracy) {
    rt::Rect r = a.bounds(nullptr).intersection(b.bounds(nullptr));
    if (r.width * accuracy < 1 || r.height * accuracy < 1) return {};
    rt::OffscreenBitmap bitmap(int(r.width * accuracy), int(r.height * accuracy), false, 0);
    auto drawMatrix = [&](const rt::DisplayObject& o) {
        return rt::Matrix::scaling(accuracy, accuracy) * rt::Matrix::translation(-r.x, -r.y) * o.globalMatrix();
    };
    bitmap.draw(a, drawMatrix(a), kRed);
    bitmap.draw(b, drawMatrix(b), kWhite, rt::BlendMode::Difference);
    return bitmap.getColorBoundsRect(0xFFFFFFFF, 0xFF00FFFF);
}

// Prints and returns the mean time of one test, in microseconds.
double run(const char* name, double bx, double by, double accuracy, int runs) {
    auto a = brushObject();
    auto b = areaObject();
    b->setPosition(bx, by);
    rt::Rect r = a->bounds(nullptr).intersection(b->bounds(nullptr));
    double checksum = 0;
    for (int i = 0; i < runs / 10; ++i) checksum += overlap(*a, *b, accuracy).width;  // warm up
    auto start = Clock::now();
    for (int i = 0; i < runs; ++i) checksum += overlap(*a, *b, accuracy).width;
    double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / runs;
    rt::Rect shared = overlap(*a, *b, accuracy);
    std::printf("%-28s bitmap %4d x %-4d  %8.1f us/test  shared (%g, %g, %g x %g)  [%g]\n", name,
                int(r.width * accuracy), int(r.height * accuracy), us, shared.x, shared.y, shared.width, shared.height,
                checksum);
    return us;
}

}  // namespace

int main() {
    std::printf("pixel overlap test of two 100 x 100 objects, averaged\n");
    double same = run("same place, accuracy 1", 0, 0, 1, 4000);
    run("offset (40, 30), accuracy 1", 40, 30, 1, 4000);
    run("same place, accuracy 2", 0, 0, 2, 1000);
    // A brush drop tests up to nine areas at once.
    const double frameUs = 1e6 / 30;
    std::printf("nine tests at accuracy 1: %.1f us, %.2f%% of a 30 fps frame\n", 9 * same, 100 * 9 * same / frameUs);
    return 0;
}
