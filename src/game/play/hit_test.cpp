/*
 * Looks for shared pixels in steps of rising cost: a bounding test, the overlap of the two bounds,
 * then a drawing of both objects into a bitmap no larger than that overlap. getDrawMatrix places
 * each object so that the overlap's corner falls on the bitmap's origin. The result is moved back
 * into root coordinates, and no state is kept between calls.
 */
#include "hit_test.h"

#include <cmath>

#include "runtime/raster/offscreen_bitmap.h"
#include "runtime/stage.h"

namespace game {

namespace {

const rt::DisplayObject* rootOf(const rt::DisplayObject& o) {
    const rt::DisplayObject* r = &o;
    while (r->parent()) r = r->parent();
    return r;
}

}  // namespace

rt::Rect HitTest::intersectionRectangle(const rt::DisplayObject& a, const rt::DisplayObject& b) {
    if (!a.onStage() || !b.onStage() || !a.hitTestObject(b)) return {};
    // Comparable because both objects are on the stage. Spans 10 to 60 and 40 to 90 give x 40 and
    // width 20.
    rt::Rect ra = a.bounds(rootOf(a)), rb = b.bounds(rootOf(b));
    rt::Rect r;
    r.x = std::max(ra.x, rb.x);
    r.y = std::max(ra.y, rb.y);
    r.width = std::min(ra.right() - r.x, rb.right() - r.x);
    r.height = std::min(ra.bottom() - r.y, rb.bottom() - r.y);
    return r;
}

rt::Matrix HitTest::getDrawMatrix(const rt::DisplayObject& target, const rt::Rect& r, double accuracy) {
    rt::Matrix m = target.globalMatrix();
    rt::Point origin = target.localToGlobal({0, 0});
    m.tx = origin.x - r.x;
    m.ty = origin.y - r.y;
    rt::Matrix rootM = rootOf(target)->globalMatrix();
    if (rootM.a != 0) m.a /= rootM.a;
    if (rootM.d != 0) m.d /= rootM.d;
    if (accuracy != 1) {
        m.a *= accuracy;
        m.c *= accuracy;
        m.tx *= accuracy;
        m.b *= accuracy;
        m.d *= accuracy;
        m.ty *= accuracy;
    }
    return m;
}

rt::Rect HitTest::complexIntersectionRectangle(const rt::DisplayObject& a, const rt::DisplayObject& b,
                                               double accuracy) {
    if (accuracy <= 0) throw HitTestError("ArgumentError: Error #5001: Invalid value for accurracy", 5001);
    if (!a.hitTestObject(b)) return {};
    rt::Rect r = intersectionRectangle(a, b);
    // An overlap smaller than one bitmap pixel counts as no hit.
    if (r.width * accuracy < 1 || r.height * accuracy < 1) return {};
    rt::OffscreenBitmap bmp(int(r.width * accuracy), int(r.height * accuracy), false, 0);
    // The offsets saturate the colours: red is (255,0,0), and white minus red gives cyan
    // (0,255,255). Where only the second object drew, white minus black stays white.
    bmp.draw(a, getDrawMatrix(a, r, accuracy), rt::ColorTransform{1, 1, 1, 1, 255, -255, -255, 255});
    bmp.draw(b, getDrawMatrix(b, r, accuracy), rt::ColorTransform{1, 1, 1, 1, 255, 255, 255, 255},
             rt::BlendMode::Difference);
    rt::Rect found = bmp.getColorBoundsRect(0xFFFFFFFF, 0xFF00FFFF);
    if (accuracy != 1) {
        found.x /= accuracy;
        found.y /= accuracy;
        found.width /= accuracy;
        found.height /= accuracy;
    }
    if (found.isEmpty()) return {};
    found.x += r.x;
    found.y += r.y;
    return found;
}

bool HitTest::complexHitTestObject(const rt::DisplayObject& a, const rt::DisplayObject& b, double accuracy) {
    return complexIntersectionRectangle(a, b, accuracy).width != 0;
}

}  // namespace game
