// HitTest: whether two display objects overlap by their drawn pixels, not
// only by their bounding rectangles. Both are drawn into an offscreen bitmap
// over the intersection of their bounds, the first as red, the second as
// white with the difference blend; cyan marks the pixels both drew.
#pragma once

#include <stdexcept>

#include "runtime/display_object.h"

namespace game {

class HitTestError : public std::runtime_error {
public:
    HitTestError(const char* what, int code) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

struct HitTest {
    static bool complexHitTestObject(const rt::DisplayObject& a, const rt::DisplayObject& b, double accuracy = 1);
    // In the root's coordinates; the empty rectangle when no pixel is shared.
    static rt::Rect complexIntersectionRectangle(const rt::DisplayObject& a, const rt::DisplayObject& b,
                                                 double accuracy = 1);
    // Where the two bounding rectangles overlap, in the root's coordinates.
    static rt::Rect intersectionRectangle(const rt::DisplayObject& a, const rt::DisplayObject& b);
    static rt::Matrix getDrawMatrix(const rt::DisplayObject& target, const rt::Rect& r, double accuracy);
};

}  // namespace game
