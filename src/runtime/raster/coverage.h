// A deterministic, non-antialiased coverage rasteriser. A pixel (x, y) is
// covered when its centre (x + 0.5, y + 0.5) lies inside the filled area.
// Vertices are snapped to 1/256 of a pixel and everything after that is
// integer arithmetic, so every host covers exactly the same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/graphics.h"

namespace rt {

// Which pixels of a width x height grid are covered.
class CoverageMask {
public:
    CoverageMask() = default;
    CoverageMask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool covered(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && cells_[size_t(y) * size_t(width_) + size_t(x)] != 0;
    }
    void set(int x, int y, bool on);
    int count() const;
    bool empty() const { return count() == 0; }
    // Rows [rowBegin, rowEnd) hold every covered pixel (possibly a few empty rows too).
    int rowBegin() const { return rowBegin_; }
    int rowEnd() const { return rowEnd_; }
    const std::uint8_t* row(int y) const { return cells_.data() + size_t(y) * size_t(width_); }
    void clear();

private:
    friend class CoverageRasterizer;
    int width_ = 0, height_ = 0;
    int rowBegin_ = 0, rowEnd_ = 0;
    std::vector<std::uint8_t> cells_;
};

// A run of covered pixels [x0, x1) in one row.
struct CoverageSpan {
    int y, x0, x1;
};

// Accumulates polygons (in pixel coordinates, each implicitly closed) and
// resolves them with a fill rule. Each edge records where it crosses each
// pixel row's centre line, as integers; resolving sorts the crossings, so the
// order in which polygons and edges are added never matters, and the cost
// follows the edges, not the grid's area.
class CoverageRasterizer {
public:
    CoverageRasterizer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    void addPolygon(const std::vector<Point>& polygon);
    void addPolygons(const std::vector<std::vector<Point>>& polygons);
    // Writes the coverage of everything added since the last resolve into
    // `out` (resized to this grid) and starts afresh.
    void resolve(FillRule rule, CoverageMask& out);
    CoverageMask resolve(FillRule rule);
    // The same coverage as runs, top to bottom and left to right; starts afresh.
    void resolveSpans(FillRule rule, std::vector<CoverageSpan>& out);

private:
    void addFixedEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);

    int width_, height_;
    // Winding changes: pixels of `row` from `col` on change winding by `dir`.
    struct Crossing {
        std::int32_t row, col, dir;
    };
    std::vector<Crossing> crossings_;
    // Kept between resolves so they do not allocate again.
    std::vector<Crossing> sorted_;
    std::vector<std::uint32_t> rowStart_, rowFill_;
};

// Coverage of a path's fill through `m`.
CoverageMask fillCoverage(const Path& path, const Matrix& m, FillRule rule, int width, int height);

}  // namespace rt
