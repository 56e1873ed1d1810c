/*
 * Keeps pixels in one row-major vector and blends a single colour into those that a coverage mask
 * or a list of spans marks. Writes in this file to an opaque bitmap force alpha to 255, and both
 * paint methods rely on that: they swap per-pixel blending for a lookup table, which channelTable
 * builds and keeps for the last colour and mode. A transparent bitmap has no such shortcut, since
 * the old alpha also affects the result.
 */
#include "runtime/raster/offscreen_bitmap.h"

#include <algorithm>

namespace rt {

// The header declares width_, height_ and transparent_ before pixels_, so they are set by the time
// pixels_ uses them for its size and stored() reads transparent_; reordering the members would
// break this. A size of 5000 x -3 becomes 4096 x 0, with no pixels.
OffscreenBitmap::OffscreenBitmap(int width, int height, bool transparent, Argb fillColor)
    : width_(std::clamp(width, 0, kMaxSide)),
      height_(std::clamp(height, 0, kMaxSide)),
      transparent_(transparent),
      pixels_(size_t(width_) * size_t(height_), stored(fillColor)) {}

Argb OffscreenBitmap::getPixel(int x, int y) const {
    // In a transparent bitmap a pixel may itself hold 0, so the result alone does not tell inside
    // from outside.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void OffscreenBitmap::setPixel(int x, int y, Argb color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // An opaque bitmap keeps 0x00112233 as 0xFF112233.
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

// Bits outside the mask are ignored on both sides. With mask 0xFF000000, colour 0 and findColor
// false, the result bounds every pixel whose alpha is not 0.
Rect OffscreenBitmap::getColorBoundsRect(Argb mask, Argb color, bool findColor) const {
    const Argb want = color & mask;
    auto match = [&](Argb p) { return ((p & mask) == want) == findColor; };
    auto rowHas = [&](int y) {
        const Argb* row = pixels_.data() + size_t(y) * size_t(width_);
        for (int x = 0; x < width_; ++x)
            if (match(row[x])) return true;
        return false;
    };
    // The first and last rows with a match bound it; between them only the
    // columns outside what is already known need a look.
    int minY = 0;
    while (minY < height_ && !rowHas(minY)) ++minY;
    // A bitmap without rows or columns ends here too. Past this point row minY has a match, so
    // minX and maxX are sure to be set.
    if (minY == height_) return {};
    int maxY = height_ - 1;
    while (maxY > minY && !rowHas(maxY)) --maxY;
    int minX = width_, maxX = -1;
    // Once columns 3 to 5 are known, later rows look only at 0 to 2 and, from the right edge, down
    // to 6. A match in between cannot widen the box.
    for (int y = minY; y <= maxY; ++y) {
        const Argb* row = pixels_.data() + size_t(y) * size_t(width_);
        for (int x = 0; x < minX; ++x)
            if (match(row[x])) {
                minX = x;
                break;
            }
        for (int x = width_ - 1; x > maxX; --x)
            if (match(row[x])) {
                maxX = x;
                break;
            }
    }
    // Both ends are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

void OffscreenBitmap::paintCoverage(const CoverageMask& coverage, Argb color, BlendMode mode) {
    // Rows of both grids are walked with the same x and y, so a mask of another size draws
    // nothing.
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
    const ChannelTable& t = channelTable(color, mode);
    // Used only when t.constant holds; then entry 0 equals the other 255 and stands for any old
    // pixel.
    const Argb same = 0xFF000000u | (Argb(t.red[0]) << 16) | (Argb(t.green[0]) << 8) | t.blue[0];
    for (int y = coverage.rowBegin(); y < coverage.rowEnd(); ++y) {
        const std::uint8_t* cov = coverage.row(y);
        Argb* row = pixels_.data() + size_t(y) * size_t(width_);
        for (int x = 0; x < width_;) {
            if (!cov[x]) {
                ++x;
                continue;
            }
            // Finds the end of the covered run, so a constant result can be filled in one go.
            int end = x + 1;
            while (end < width_ && cov[end]) ++end;
            if (t.constant) {
                std::fill(row + x, row + end, same);
            } else {
                for (; x < end; ++x) {
                    Argb p = row[x];
                    row[x] = 0xFF000000u | (Argb(t.red[redOf(p)]) << 16) | (Argb(t.green[greenOf(p)]) << 8) |
                             t.blue[blueOf(p)];
                }
            }
            x = end;
        }
    }
}

// Spans are not clipped here: each must lie inside the bitmap. They must not overlap either, or
// the shared pixels would be blended twice.
void OffscreenBitmap::paintSpans(const std::vector<CoverageSpan>& spans, Argb color, BlendMode mode) {
    if (alphaOf(color) == 0) return;  // blends to what is there in every mode
    if (transparent_) {
        for (const CoverageSpan& sp : spans) {
            Argb* row = pixels_.data() + size_t(sp.y) * size_t(width_);
            for (int x = sp.x0; x < sp.x1; ++x) row[x] = blendPixel(row[x], color, mode, false);
        }
        return;
    }
    const ChannelTable& t = channelTable(color, mode);
    const Argb same = 0xFF000000u | (Argb(t.red[0]) << 16) | (Argb(t.green[0]) << 8) | t.blue[0];
    for (const CoverageSpan& sp : spans) {
        Argb* row = pixels_.data() + size_t(sp.y) * size_t(width_);
        if (t.constant) {
            std::fill(row + sp.x0, row + sp.x1, same);
            continue;
        }
        for (int x = sp.x0; x < sp.x1; ++x) {
            Argb p = row[x];
            row[x] =
                0xFF000000u | (Argb(t.red[redOf(p)]) << 16) | (Argb(t.green[greenOf(p)]) << 8) | t.blue[blueOf(p)];
        }
    }
}

// The reference points at table_, which the next call with another colour or mode overwrites.
const OffscreenBitmap::ChannelTable& OffscreenBitmap::channelTable(Argb color, BlendMode mode) {
    ChannelTable& t = table_;
    // Without the valid flag, a first call with colour 0 in Normal mode would match the defaults
    // and return an unfilled table.
    if (t.valid && t.color == color && t.mode == mode) return t;
    t.valid = true;
    t.color = color;
    t.mode = mode;
    t.constant = true;
    for (unsigned c = 0; c < 256; ++c) {
        // Channels do not influence each other over an opaque pixel, so blending onto one grey
        // yields the entry for all three: 256 blends fill the table.
        Argb grey = blendPixel(argb(255, c, c, c), color, mode, true);
        t.red[c] = std::uint8_t(redOf(grey));
        t.green[c] = std::uint8_t(greenOf(grey));
        t.blue[c] = std::uint8_t(blueOf(grey));
        if (t.red[c] != t.red[0] || t.green[c] != t.green[0] || t.blue[c] != t.blue[0]) t.constant = false;
    }
    return t;
}

}  // namespace rt
