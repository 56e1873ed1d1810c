// Cairo surfaces for decoded images, kept by Image::id so each image is
// premultiplied once; the least recently drawn go when the budget is full.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "runtime/graphics.h"

namespace hosts {

// A premultiplied ARGB32 copy of `image`; nullptr when it has no pixels or
// its pixel count does not match its size. The caller owns the reference.
cairo_surface_t* createImageSurface(const rt::Image& image);

class ImageCache {
public:
    explicit ImageCache(std::size_t budgetBytes = std::size_t(64) << 20) : budget_(budgetBytes) {}
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // A surface for the image, borrowed until the next call; nullptr when the
    // image cannot be drawn. Images without an id are converted every time.
    cairo_surface_t* surfaceFor(const rt::Image& image);

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        cairo_surface_t* surface;
        std::size_t bytes;
        std::uint64_t lastUse;
    };
    void evictFor(std::size_t incoming);

    std::unordered_map<std::uint64_t, Entry> entries_;
    cairo_surface_t* uncached_ = nullptr;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
};

}  // namespace hosts
