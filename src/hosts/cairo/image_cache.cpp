/*
 * Converts images to premultiplied Cairo surfaces and keeps them by id within a byte budget.
 * surfaceFor returns a stored surface or builds one with createImageSurface, calling evictFor
 * first to make room. A clock that advances on each request orders the entries by last use. Images
 * with id 0 share a single slot outside the budget.
 */
#include "image_cache.h"

namespace hosts {

cairo_surface_t* createImageSurface(const rt::Image& image) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Rounds to nearest: channel 101 at alpha 128 is 12928/255, stored as 51 where plain division
    // gives 50. A channel of 255 yields exactly the alpha, so no channel exceeds it, as
    // premultiplied pixels require.
    auto premul = [](unsigned c, unsigned a) { return (c * a + 127) / 255; };
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        const rt::Argb* src = &image.pixels[std::size_t(y) * std::size_t(image.width)];
        for (int x = 0; x < image.width; ++x) {
            rt::Argb p = src[x];
            unsigned a = rt::alphaOf(p);
            row[x] = rt::argb(a, premul(rt::redOf(p), a), premul(rt::greenOf(p), a), premul(rt::blueOf(p), a));
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

ImageCache::~ImageCache() {
    for (auto& [id, e] : entries_) cairo_surface_destroy(e.surface);
    if (uncached_) cairo_surface_destroy(uncached_);
}

cairo_surface_t* ImageCache::surfaceFor(const rt::Image& image) {
    ++clock_;
    if (image.id == 0) {
        // The previous surface without an id is released only now, which is what keeps it usable
        // until the next such request.
        if (uncached_) cairo_surface_destroy(uncached_);
        uncached_ = createImageSurface(image);
        return uncached_;
    }
    auto it = entries_.find(image.id);
    // A hit does not look at the pixels, so an image whose pixels change needs a new id to be
    // converted again.
    if (it != entries_.end()) {
        it->second.lastUse = clock_;
        return it->second.surface;
    }
    cairo_surface_t* s = createImageSurface(image);
    // A failed conversion is not stored, so the next request for that id tries again.
    if (!s) return nullptr;
    std::size_t bytes = std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(image.height);
    // Making room before the insertion means the new surface cannot be chosen for eviction itself.
    evictFor(bytes);
    entries_[image.id] = {s, bytes, clock_};
    bytes_ += bytes;
    return s;
}

void ImageCache::evictFor(std::size_t incoming) {
    // A surface larger than the budget empties the cache and is stored anyway. A 4096x4096 image
    // takes 64 MiB, the whole default budget, so it ends up as the only entry.
    while (!entries_.empty() && bytes_ + incoming > budget_) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        bytes_ -= oldest->second.bytes;
        cairo_surface_destroy(oldest->second.surface);
        entries_.erase(oldest);
    }
}

}  // namespace hosts
