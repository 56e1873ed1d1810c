/*
 * Draws paths, text and images through one Cairo context, keeping stacks of alpha, clip counts and
 * open layers that must move in step with Cairo's own saved states. While a layer is open, drawing
 * goes into a Cairo group and the layer records the device box it touches; endLayer then
 * composites that box, or a glow built from it, onto what lies outside. Bounds and a content key
 * given beforehand apply to the next beginLayer alone. endFrame advances the frame count by which
 * kept glows age.
 */
#include "cairo_canvas.h"

#include <algorithm>
#include <cmath>

#include "cairo_paint.h"
#include "glow.h"
#include "image_cache.h"
#include "raster_cache.h"
#include "runtime/function.h"
#include "text_utf8.h"

namespace hosts {

namespace {

constexpr const char* kDefaultFont = "DejaVu Sans";

// Alpha in [0, 1]; NaN draws nothing.
double unitAlpha(double a) { return a >= 0 ? std::min(a, 1.0) : 0.0; }

// Negative sizes become 0, which Cairo accepts as an empty surface. A size Cairo refuses yields an
// error surface instead, which ok() reports.
cairo_surface_t* createSurface(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, width), std::max(0, height));
}

// Metrics that do not snap to device pixels, so a text's width is the same
// at every scale and on every canvas.
void useUnhintedText(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Cairo copies the options into the context, so they can be destroyed straight away.
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void selectFont(cairo_t* cr, const rt::TextStyle& style) {
    cairo_select_font_face(cr, style.font.empty() ? kDefaultFont : style.font.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

}  // namespace

CairoCanvas::CairoCanvas(int width, int height) : surface_(createSurface(width, height)) {
    images_ = std::make_shared<ImageCache>();
    init();
}

CairoCanvas::CairoCanvas(cairo_surface_t* surface) : surface_(cairo_surface_reference(surface)) {
    images_ = std::make_shared<ImageCache>();
    init();
}

// Only the image cache is shared; init() still gives this canvas its own contexts and raster
// cache.
CairoCanvas::CairoCanvas(int width, int height, std::shared_ptr<ImageCache> images)
    : surface_(createSurface(width, height)), images_(std::move(images)) {
    init();
}

void CairoCanvas::init() {
    cr_ = cairo_create(surface_);
    useUnhintedText(cr_);
    // The context holds its own reference to the one-pixel surface, so the surface lives as long
    // as measure_ does.
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    measure_ = cairo_create(one);
    cairo_surface_destroy(one);
    useUnhintedText(measure_);
    rasters_ = std::make_unique<RasterCache>();
}

CairoCanvas::~CairoCanvas() {
    // The map holds plain surface pointers, so their references must be given back by hand.
    dropKeptGlows(true);
    rasters_.reset();
    cairo_destroy(measure_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Errors on a Cairo context stick, so this also turns false once an earlier drawing call has put
// cr_ in error. The type and format checks matter to pixel(), which reads the memory as 32-bit
// ARGB.
bool CairoCanvas::ok() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32 && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

int CairoCanvas::width() const { return cairo_image_surface_get_width(surface_); }
int CairoCanvas::height() const { return cairo_image_surface_get_height(surface_); }

// Cairo keeps the transform and clip itself; alpha and the clip count exist only here. The two
// vectors must grow and shrink together with Cairo's stack.
void CairoCanvas::save() {
    cairo_save(cr_);
    savedAlpha_.push_back(alpha_);
    savedClips_.push_back(clips_);
}

void CairoCanvas::restore() {
    // A restore without its save, or across an open layer, is ignored.
    std::size_t floor = layers_.empty() ? 0 : layers_.back().saveDepth;
    // A layer opened after two saves has saveDepth 2, so restores inside it stop at two entries
    // and cannot unwind a state that belongs outside its group.
    if (savedAlpha_.size() <= floor) return;
    cairo_restore(cr_);
    alpha_ = savedAlpha_.back();
    savedAlpha_.pop_back();
    clips_ = savedClips_.back();
    savedClips_.pop_back();
}

void CairoCanvas::setTransform(const rt::Matrix& m) {
    // The inversion test overwrites its argument, hence the second copy. The matrix replaces the
    // current one rather than multiplying it.
    cairo_matrix_t cm = toCairo(m), check = cm;
    // Cairo answers a singular matrix with an error that stops all further
    // drawing; a collapsed transform shows nothing anyway, so collapse it to
    // almost nothing instead.
    if (cairo_matrix_invert(&check) != CAIRO_STATUS_SUCCESS)
        cairo_matrix_init(&cm, 1e-9, 0, 0, 1e-9, std::isfinite(m.tx) ? m.tx : 0, std::isfinite(m.ty) ? m.ty : 0);
    cairo_set_matrix(cr_, &cm);
}

// Extents come back in user space, so `pad` is in user units too and grows with the transform.
// This has to run before the fill or stroke, which clears the path.
void CairoCanvas::markPathInk(double pad) {
    if (layers_.empty()) return;
    double x1, y1, x2, y2;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    markInk(x1 - pad, y1 - pad, x2 + pad, y2 + pad);
}

// Multiplies into the current alpha, so 0.5 set twice gives 0.25. The earlier value comes back
// through restore().
void CairoCanvas::setGlobalAlpha(double alpha) { alpha_ *= unitAlpha(alpha); }

void CairoCanvas::fillPath(const rt::Path& path, const rt::Paint& paint, rt::FillRule rule) {
    if (alpha_ <= 0 || path.empty()) return;
    cairo_pattern_t* p = createPattern(paint, alpha_);
    if (!p) return;
    setCairoPath(cr_, path);
    markPathInk(0);
    cairo_set_source(cr_, p);
    cairo_set_fill_rule(cr_, toCairo(rule));
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void CairoCanvas::strokePath(const rt::Path& path, const rt::Paint& paint, const rt::StrokeStyle& style) {
    // Written as a negated comparison so that a NaN width is refused as well.
    if (alpha_ <= 0 || path.empty() || !(style.width > 0)) return;
    cairo_pattern_t* p = createPattern(paint, alpha_);
    if (!p) return;
    setCairoPath(cr_, path);
    // Half the width each side; miter joins and square caps reach further.
    markPathInk(style.width / 2 * (style.join == rt::LineJoin::Miter ? std::max(style.miterLimit, 1.5) : 1.5));
    cairo_set_source(cr_, p);
    applyStrokeStyle(cr_, style);
    cairo_stroke(cr_);
    cairo_pattern_destroy(p);
}

// Clips only narrow until a restore. The count lets beginLayer and drawCached know that a path
// clip is in force, which Cairo's state alone does not tell them cheaply.
void CairoCanvas::clipPath(const rt::Path& path, rt::FillRule rule) {
    setCairoPath(cr_, path);
    cairo_set_fill_rule(cr_, toCairo(rule));
    cairo_clip(cr_);
    ++clips_;
}

double CairoCanvas::measureText(const std::string& utf8, const rt::TextStyle& style) {
    if (utf8.empty() || !(style.size > 0)) return 0;
    std::string text = validUtf8(utf8);
    selectFont(measure_, style);
    cairo_text_extents_t ext;
    cairo_text_extents(measure_, text.c_str(), &ext);
    // The advance, unlike the ink width, includes trailing spaces.
    return ext.x_advance;
}

void CairoCanvas::fillText(const std::string& utf8, double x, double y, const rt::TextStyle& style) {
    if (alpha_ <= 0 || utf8.empty() || !(style.size > 0)) return;
    std::string text = validUtf8(utf8);
    double width = measureText(text, style);
    // `x` is the anchor: a text 40 wide centred on 100 starts at 80, and right-aligned it starts
    // at 60.
    if (style.align == rt::TextAlign::Center) x -= width / 2;
    if (style.align == rt::TextAlign::Right) x -= width;
    selectFont(cr_, style);
    rt::Argb c = style.color;
    cairo_set_source_rgba(cr_, rt::redOf(c) / 255.0, rt::greenOf(c) / 255.0, rt::blueOf(c) / 255.0,
                          rt::alphaOf(c) / 255.0 * alpha_);
    if (!layers_.empty()) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, text.c_str(), &ext);
        // `y` is the baseline, and y_bearing is negative for glyphs that rise above it, so the box
        // usually starts higher than y.
        markInk(x + ext.x_bearing, y + ext.y_bearing, x + ext.x_bearing + ext.width, y + ext.y_bearing + ext.height);
    }
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, text.c_str());
    // Showing text leaves a current point behind it; clearing the path keeps that from leaking
    // into a later one.
    cairo_new_path(cr_);
}

void CairoCanvas::drawImage(const rt::Image& image) {
    if (alpha_ <= 0) return;
    cairo_surface_t* s = images_->surfaceFor(image);
    if (!s) return;
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    // Padding plus a clip to the image keeps scaled edges sharp instead of
    // fading them into the transparent outside.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    if (!layers_.empty()) markInk(0, 0, image.width, image.height);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, 0, 0, image.width, image.height);
    // Cairo does not save the path, so the rectangle set above is still there to clip with. The
    // clip ends at the restore below, which is why clips_ is not raised.
    cairo_save(cr_);
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha_);
    cairo_restore(cr_);
}

void CairoCanvas::beginLayer(double alpha, const rt::GlowFilter* glow) {
    // Records the outer alpha and save depth before anything changes, since endLayer returns to
    // them.
    layers_.push_back({unitAlpha(alpha), glow ? std::optional<rt::GlowFilter>(*glow) : std::nullopt, alpha_,
                       savedAlpha_.size(), rt::BoundsBuilder{}});
    // A group is a surface as large as the clip: without bounds, the whole canvas.
    if (nextLayerBounds_) {
        const rt::Rect& b = *nextLayerBounds_;
        // Rounded outwards with a pixel to spare for antialiasing: a box from 10.3 to 20.6 is
        // clipped from 9 to 22.
        double x0 = std::floor(b.x) - 1, y0 = std::floor(b.y) - 1;
        double x1 = std::ceil(b.right()) + 1, y1 = std::ceil(b.bottom()) + 1;
        if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)) {
            // This save is not on savedAlpha_; endLayer undoes it when `bounded` is set, which
            // also brings back the caller's transform. Inside a bounded layer the transform is the
            // identity until setTransform is called.
            cairo_save(cr_);
            cairo_identity_matrix(cr_);
            cairo_new_path(cr_);
            cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
            cairo_clip(cr_);
            layers_.back().bounded = true;
        }
        nextLayerBounds_.reset();
    }
    // A clip from outside (a mask) shapes what the layer holds, which the key does not name.
    if (clips_ == 0 && layers_.back().bounded) layers_.back().key = nextLayerKey_;
    // Used up even when the layer could not take the key, so it cannot attach to a later layer
    // with other content.
    nextLayerKey_ = 0;
    cairo_push_group(cr_);
    // Content is drawn at full strength, and the layer's alpha is applied once to the whole, so
    // overlapping shapes do not show through one another.
    alpha_ = 1;
}

void CairoCanvas::endLayer() {
    if (layers_.empty()) return;
    while (savedAlpha_.size() > layers_.back().saveDepth) restore();
    // Taken off the stack before compositing, so that the ink marked below counts for the
    // enclosing layer, if there is one.
    Layer layer = std::move(layers_.back());
    layers_.pop_back();
    cairo_pattern_t* group = cairo_pop_group(cr_);
    alpha_ = layer.outerAlpha;
    // A layer at 0.5 inside an outer alpha of 0.5 is painted at 0.25.
    const double alpha = layer.alpha * alpha_;
    if (alpha <= 0 || layer.ink.empty()) {
        cairo_pattern_destroy(group);
        if (layer.bounded) cairo_restore(cr_);
        return;
    }
    // Antialiasing may spill a pixel past the geometry.
    rt::Rect ink = layer.ink.rect();
    ink = {ink.x - 1, ink.y - 1, ink.width + 2, ink.height + 2};
    cairo_surface_t* content = nullptr;
    // A group that is not an ARGB32 image is composited without its glow.
    bool glowable = layer.glow && cairo_pattern_get_surface(group, &content) == CAIRO_STATUS_SUCCESS &&
                    cairo_surface_get_type(content) == CAIRO_SURFACE_TYPE_IMAGE &&
                    cairo_image_surface_get_format(content) == CAIRO_FORMAT_ARGB32;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    if (glowable) {
        // The composite holds no layer alpha, which is applied only when painting, so a fading
        // object can reuse it. A kept one is borrowed from the map; the extra reference lets the
        // destroy below serve both branches.
        cairo_surface_t* composite = keptGlow(layer);
        if (composite) {
            cairo_surface_reference(composite);
        } else {
            composite = createGlowComposite(content, *layer.glow, filterScaleX_, filterScaleY_, ink);
            if (composite) keepGlow(layer, composite);
        }
        if (composite) {
            // The composite's device offset puts it where its pixels belong.
            double ox = 0, oy = 0;
            cairo_surface_get_device_offset(composite, &ox, &oy);
            // The offset is the negated position: an offset of -90 means the pixels start at x =
            // 90. A glow reaches past the ink, so the enclosing layer is told the composite's full
            // size.
            markDeviceInk({-ox, -oy, double(cairo_image_surface_get_width(composite)),
                           double(cairo_image_surface_get_height(composite))});
            cairo_set_source_surface(cr_, composite, 0, 0);
            cairo_paint_with_alpha(cr_, alpha);
            cairo_surface_destroy(composite);
        }
    } else {
        markDeviceInk(ink);
        cairo_rectangle(cr_, ink.x, ink.y, ink.width, ink.height);
        cairo_clip(cr_);
        cairo_set_source(cr_, group);
        cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_restore(cr_);
    cairo_pattern_destroy(group);
    if (layer.bounded) cairo_restore(cr_);
}

namespace {
bool sameGlow(const rt::GlowFilter& a, const rt::GlowFilter& b) {
    return a.color == b.color && a.alpha == b.alpha && a.blurX == b.blurX && a.blurY == b.blurY &&
           a.strength == b.strength && a.quality == b.quality;
}
// When this many are held, the next one to be kept first empties the whole map instead of choosing
// a victim.
constexpr std::size_t kMaxKeptGlows = 16;
constexpr std::uint64_t kKeptGlowFrames = 30;
}  // namespace

// Returns a borrowed pointer, or nullptr. The key names only the content, so the glow settings and
// filter scale must match too. A hit renews lastFrame; a mismatch leaves the entry for keepGlow to
// replace.
cairo_surface_t* CairoCanvas::keptGlow(const Layer& layer) {
    if (!layer.key) return nullptr;
    auto it = keptGlows_.find(layer.key);
    if (it == keptGlows_.end()) return nullptr;
    KeptGlow& k = it->second;
    if (!sameGlow(k.glow, *layer.glow) || k.filterScaleX != filterScaleX_ || k.filterScaleY != filterScaleY_)
        return nullptr;
    k.lastFrame = frame_;
    return k.composite;
}

void CairoCanvas::keepGlow(const Layer& layer, cairo_surface_t* composite) {
    if (!layer.key) return;
    // Must come before the lookup below, since emptying the map would leave `k` dangling.
    if (keptGlows_.size() >= kMaxKeptGlows) dropKeptGlows(true);
    KeptGlow& k = keptGlows_[layer.key];
    if (k.composite) cairo_surface_destroy(k.composite);
    // Takes a reference of the map's own; the caller still releases its own.
    k = {cairo_surface_reference(composite), *layer.glow, filterScaleX_, filterScaleY_, frame_};
}

void CairoCanvas::dropKeptGlows(bool all) {
    for (auto it = keptGlows_.begin(); it != keptGlows_.end();) {
        // A glow last used in frame 100 survives frame 130 and goes in frame 131.
        if (all || frame_ - it->second.lastFrame > kKeptGlowFrames) {
            cairo_surface_destroy(it->second.composite);
            it = keptGlows_.erase(it);
        } else {
            ++it;
        }
    }
}

void CairoCanvas::markInk(double x1, double y1, double x2, double y2) {
    if (layers_.empty()) return;
    rt::BoundsBuilder& ink = layers_.back().ink;
    // All four corners are mapped because a rotated or skewed box is not bounded by two of them.
    // Corners that come out NaN or infinite are left out.
    double xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
        if (std::isfinite(xs[i]) && std::isfinite(ys[i])) ink.add(rt::Point{xs[i], ys[i]});
    }
}

void CairoCanvas::markDeviceInk(const rt::Rect& box) {
    if (layers_.empty() || box.isEmpty()) return;
    layers_.back().ink.add(box);
}

bool CairoCanvas::drawCached(std::uint64_t key, std::uint64_t version, const rt::Rect& localBounds,
                             const rt::Function<void(rt::Canvas&, const rt::Matrix&)>& render, bool exact) {
    // False means nothing was drawn and `render` was not called.
    if (!rasterCaching_) return false;
    // Inside a layer everything counts (a glow blurs it all), and a clip of a
    // mask's path would be drawn differently where it meets the region.
    const std::vector<rt::Rect>* only = layers_.empty() && clips_ == 0 && !blitRegion_.empty() ? &blitRegion_ : nullptr;
    return rasters_->draw(*this, key, version, localBounds, render, exact, only);
}

void CairoCanvas::clear(rt::Argb color) {
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    // The source operator replaces pixels, alpha included, so a transparent colour erases instead
    // of leaving the old picture visible.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, rt::redOf(color) / 255.0, rt::greenOf(color) / 255.0, rt::blueOf(color) / 255.0,
                          rt::alphaOf(color) / 255.0);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void CairoCanvas::clearRects(const std::vector<rt::Rect>& rects, rt::Argb color) {
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    cairo_new_path(cr_);
    for (const rt::Rect& r : rects) cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    // The rectangles together form one clip for a single paint. With an empty list the clip is
    // empty and nothing changes.
    cairo_clip(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, rt::redOf(color) / 255.0, rt::greenOf(color) / 255.0, rt::blueOf(color) / 255.0,
                          rt::alphaOf(color) / 255.0);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// Layers must be closed first: restore() refuses to cross an open one, so the second loop would
// never finish. Closing a layer still composites what it holds.
void CairoCanvas::resetState() {
    while (!layers_.empty()) endLayer();
    while (!savedAlpha_.empty()) restore();
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    clips_ = 0;
    alpha_ = 1;
}

// Glows kept at another scale no longer match in keptGlow and are made afresh.
void CairoCanvas::setFilterScale(double scaleX, double scaleY) {
    filterScaleX_ = scaleX;
    filterScaleY_ = scaleY;
}

void CairoCanvas::endFrame() {
    rasters_->endFrame();
    ++frame_;
    dropKeptGlows(false);
}

CairoCanvas::CacheStats CairoCanvas::cacheStats() const {
    return {rasters_->renders(), rasters_->hits(), rasters_->size(), rasters_->bytes()};
}

rt::Argb CairoCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    // Pending drawing must reach memory before the bytes are read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    if (!data) return 0;
    auto p = *reinterpret_cast<const std::uint32_t*>(
        data + std::size_t(y) * std::size_t(cairo_image_surface_get_stride(surface_)) + std::size_t(x) * 4);
    unsigned a = p >> 24;
    if (a == 0) return 0;
    // Cairo stores colours multiplied by alpha; this divides it out, rounding to nearest. With
    // alpha 128 a stored 64 gives (16320 + 64) / 128 = 128. The cap covers a channel stored larger
    // than its alpha.
    auto straight = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return rt::argb(a, straight((p >> 16) & 255), straight((p >> 8) & 255), straight(p & 255));
}

}  // namespace hosts
