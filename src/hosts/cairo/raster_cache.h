// Rasters of subtrees marked cacheAsBitmap: each is rendered once at the
// device scale and rotation it is drawn with, then blitted while its version
// and that scale hold, however far it moves.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/function.h"

namespace hosts {

class CairoCanvas;

class RasterCache {
public:
    RasterCache();
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // Draws the raster for `key` onto `target` in its current transform,
    // rendering it first when missing or stale (with `exact`, also when it
    // would land off the pixel grid it was rendered on), blitted only inside
    // `only` when given. False when the subtree is too large to keep as a raster.
    bool draw(CairoCanvas& target, std::uint64_t key, std::uint64_t version, const rt::Rect& localBounds,
              const rt::Function<void(rt::Canvas&, const rt::Matrix&)>& render, bool exact = false,
              const std::vector<rt::Rect>* only = nullptr);
    // Ages every raster by one frame and drops those not drawn for a while.
    void endFrame();

    std::uint64_t renders() const { return renders_; }
    std::uint64_t hits() const { return hits_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const;

private:
    struct Entry;
    void evictFor(std::size_t incoming, std::uint64_t keep);

    std::unordered_map<std::uint64_t, std::unique_ptr<Entry>> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0, hits_ = 0;
};

}  // namespace hosts
