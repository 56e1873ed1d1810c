#include "runtime/raster/offscreen_bitmap.h"

#include <algorithm>

namespace rt {

OffscreenBitmap::OffscreenBitmap(int width, int height, bool transparent, Argb fillColor)
    : width_(std::clamp(width, 0, kMaxSide)),
      height_(std::clamp(height, 0, kMaxSide)),
      transparent_(transparent),
      pixels_(size_t(width_) * size_t(height_), stored(fillColor)) {}

Argb OffscreenBitmap::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void OffscreenBitmap::setPixel(int x, int y, Argb color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = stored(color);
}

void OffscreenBitmap::fill(Argb color) { std::fill(pixels_.begin(), pixels_.end(), stored(color)); }

Image OffscreenBitmap::toImage() const {
    Image img;
    img.width = width_;
    img.height = height_;
    img.pixels = pixels_;
    img.id = Image::nextId();
    return img;
}

Rect OffscreenBitmap::getColorBoundsRect(Argb mask, Argb color, bool findColor) const {
    const Argb want = color & mask;
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        const Argb* row = pixels_.data() + size_t(y) * size_t(width_);
        for (int x = 0; x < width_; ++x) {
            if (((row[x] & mask) == want) != findColor) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = y;
        }
    }
    if (maxX < 0) return {};
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

void OffscreenBitmap::paintCoverage(const CoverageMask& coverage, Argb color, BlendMode mode) {
    if (coverage.width() != width_ || coverage.height() != height_) return;
    if (alphaOf(color) == 0) return;  // blends to what is there in every mode
    if (transparent_) {
        for (int y = coverage.rowBegin(); y < coverage.rowEnd(); ++y) {
            const std::uint8_t* cov = coverage.row(y);
            Argb* row = pixels_.data() + size_t(y) * size_t(width_);
            for (int x = 0; x < width_; ++x)
                if (cov[x]) row[x] = blendPixel(row[x], color, mode, false);
        }
        return;
    }
    // Over an opaque pixel each channel's result depends only on that
    // channel's old value: look it up instead of blending every pixel.
    std::uint8_t red[256], green[256], blue[256];
    for (unsigned c = 0; c < 256; ++c) {
        Argb grey = blendPixel(argb(255, c, c, c), color, mode, true);
        red[c] = std::uint8_t(redOf(grey));
        green[c] = std::uint8_t(greenOf(grey));
        blue[c] = std::uint8_t(blueOf(grey));
    }
    for (int y = coverage.rowBegin(); y < coverage.rowEnd(); ++y) {
        const std::uint8_t* cov = coverage.row(y);
        Argb* row = pixels_.data() + size_t(y) * size_t(width_);
        for (int x = 0; x < width_; ++x) {
            if (!cov[x]) continue;
            Argb p = row[x];
            row[x] = 0xFF000000u | (Argb(red[redOf(p)]) << 16) | (Argb(green[greenOf(p)]) << 8) | blue[blueOf(p)];
        }
    }
}

}  // namespace rt
