/*
 * Records canvas calls as a flat list of 32-bit words for a page to replay, instead of drawing.
 * recordFrame() takes the stage's damage and runs beginFrame(), the tree drawing and
 * finishFrame(), which closes what is still open and drops old rasters. While layers are open,
 * recorded words also feed a hash per layer and the drawn shapes widen its bounds, so endLayer()
 * can store a key that stays equal when the same content only moves. drawCached() keeps rasters
 * across frames and replays one when its version and scale still match.
 */
#include "draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "runtime/function.h"
#include "runtime/render.h"
#include "runtime/number_text.h"

namespace web {

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::size_t kMaxMeasured = 4096;
// A raster last drawn in frame 100 is dropped at the end of frame 401, the first with an age above
// 300.
constexpr std::uint64_t kRasterKeepFrames = 300;
constexpr std::size_t kMaxRasters = 64;
constexpr double kMaxRasterSide = 4096;

std::uint32_t floatBits(double v) {
    float f = float(v);
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

}  // namespace

DrawList::DrawList(Measurer measure) : measure_(std::move(measure)) {}

std::string DrawList::cssFont(const rt::TextStyle& style) {
    return std::string(style.bold ? "bold " : "") + rt::decimalText(style.size, 3) + "px \"" + style.font +
           "\", sans-serif";
}

void DrawList::beginFrame(const rt::DamageRegion* only) {
    // The frame number is the clock for the age of rasters; rasters_ and measured_ outlive the
    // frame.
    ++frame_;
    words_.clear();
    transform_ = rt::Matrix();
    saved_.clear();
    layers_.clear();
    if (!only || only->all()) return;
    op(Op::Region);
    word(std::uint32_t(only->rects().size()));
    for (const rt::Rect& r : only->rects())
        for (double v : {r.x, r.y, r.width, r.height}) number(v);
}

void DrawList::finishFrame() {
    while (!layers_.empty()) endLayer();
    while (!saved_.empty()) restore();
    // Rasters not drawn for a while are dropped, the least recent first when there are too many.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;
    for (const auto& r : rasters_) byAge.push_back({r.second.lastFrame, r.first});
    std::sort(byAge.begin(), byAge.end());
    // With 70 rasters the 6 drawn longest ago go, however recent they are; sorting by last frame
    // puts them in front.
    std::size_t excess = byAge.size() > kMaxRasters ? byAge.size() - kMaxRasters : 0;
    for (std::size_t i = 0; i < byAge.size(); ++i)
        if (i < excess || frame_ - byAge[i].first > kRasterKeepFrames) dropRaster(byAge[i].second);
    op(Op::End);
}

void DrawList::hashInto(OpenLayer& l, std::uint32_t w) {
    for (int i = 0; i < 4; ++i) {
        l.key ^= (w >> (8 * i)) & 0xff;
        l.key *= kFnvPrime;
    }
}

// Hashes into every open layer, not just the innermost. Words that must not affect a layer's key
// are pushed onto words_ directly instead.
void DrawList::word(std::uint32_t w) {
    words_.push_back(w);
    for (auto& l : layers_) hashInto(l, w);
}

void DrawList::number(double v) { word(floatBits(v)); }

// The byte length comes first, then four bytes per word, low byte first: "abcde" gives 5,
// 0x64636261, 0x65. The length tells a reader where the padding starts.
void DrawList::string(const std::string& s) {
    word(std::uint32_t(s.size()));
    for (std::size_t i = 0; i < s.size(); i += 4) {
        std::uint32_t w = 0;
        for (std::size_t j = 0; j < 4 && i + j < s.size(); ++j)
            w |= std::uint32_t(static_cast<unsigned char>(s[i + j])) << (8 * j);
        word(w);
    }
}

void DrawList::gradient(const rt::Gradient& g) {
    word(std::uint32_t(g.kind));
    for (double v : {g.x1, g.y1, g.x2, g.y2, g.r}) number(v);
    const rt::Matrix& m = g.transform;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) number(v);
    word(std::uint32_t(g.stops.size()));
    for (const auto& s : g.stops) {
        number(s.offset);
        word(s.color);
    }
}

void DrawList::path(const rt::Path& p) {
    op(Op::BeginPath);
    std::size_t pi = 0;
    auto points = [&](int n) {
        for (int i = 0; i < n && pi < p.points.size(); ++i, ++pi) {
            number(p.points[pi].x);
            number(p.points[pi].y);
        }
    };
    for (rt::PathVerb v : p.verbs) {
        // A truncated path (fewer points than its verbs need) ends early.
        std::size_t need = v == rt::PathVerb::Cubic ? 3 : v == rt::PathVerb::Quad ? 2 : v == rt::PathVerb::Close ? 0 : 1;
        if (pi + need > p.points.size()) break;
        switch (v) {
            case rt::PathVerb::Move: op(Op::MoveTo); break;
            case rt::PathVerb::Line: op(Op::LineTo); break;
            case rt::PathVerb::Quad: op(Op::QuadTo); break;
            case rt::PathVerb::Cubic: op(Op::CubicTo); break;
            case rt::PathVerb::Close: op(Op::ClosePath); break;
        }
        points(int(need));
    }
}

// Bounds are kept in device pixels: the outset is added in local units, then the box is mapped by
// the current transform.
void DrawList::addBounds(const rt::Rect& local, double outset) {
    if (layers_.empty()) return;
    rt::Rect r = transform_.mapRect({local.x - outset, local.y - outset, local.width + 2 * outset,
                                     local.height + 2 * outset});
    for (auto& l : layers_) l.bounds.add(r);
}

void DrawList::save() {
    saved_.push_back(transform_);
    op(Op::Save);
}

void DrawList::restore() {
    // Never restore past the start of an open layer: that state belongs to the page's outer canvas.
    std::size_t floor = layers_.empty() ? 0 : layers_.back().saveDepth;
    if (saved_.size() <= floor) return;
    transform_ = saved_.back();
    saved_.pop_back();
    op(Op::Restore);
}

// The list gets the absolute matrix, while the hash gets a relative one; hence words_ is written
// directly and each layer is hashed by hand.
void DrawList::setTransform(const rt::Matrix& m) {
    transform_ = m;
    words_.push_back(std::uint32_t(Op::Transform));
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) words_.push_back(floatBits(v));
    // Layers hash the transform relative to their origin, so moving content keeps its key.
    for (auto& l : layers_) {
        // The first transform inside a layer becomes its origin, replacing the one beginLayer()
        // took from outside.
        if (!l.started) {
            l.started = true;
            l.originX = m.tx;
            l.originY = m.ty;
            l.scale = std::sqrt(std::fabs(m.determinant()));
        }
        hashInto(l, std::uint32_t(Op::Transform));
        for (double v : {m.a, m.b, m.c, m.d}) hashInto(l, floatBits(v));
        // Offsets count in steps of 1/64, so tiny rounding noise seldom changes the key: origin
        // 10.5 and tx 12.25 give 112.
        hashInto(l, std::uint32_t(std::int32_t(std::lround((m.tx - l.originX) * 64))));
        hashInto(l, std::uint32_t(std::int32_t(std::lround((m.ty - l.originY) * 64))));
    }
}

void DrawList::setGlobalAlpha(double alpha) {
    op(Op::Alpha);
    number(alpha);
}

void DrawList::fillPath(const rt::Path& p, const rt::Paint& paint, rt::FillRule rule) {
    if (p.empty()) return;
    path(p);
    // A gradient paint with no gradient or no stops is recorded as a solid fill of its average
    // colour.
    if (paint.gradientPaint && paint.gradient && !paint.gradient->stops.empty()) {
        op(Op::FillGradient);
        word(std::uint32_t(rule));
        gradient(*paint.gradient);
    } else {
        op(Op::FillSolid);
        word(std::uint32_t(rule));
        word(paint.gradientPaint ? paint.averageColor() : paint.color);
    }
    addBounds(p.bounds());
}

void DrawList::strokePath(const rt::Path& p, const rt::Paint& paint, const rt::StrokeStyle& style) {
    if (p.empty()) return;
    path(p);
    bool grad = paint.gradientPaint && paint.gradient && !paint.gradient->stops.empty();
    if (grad) {
        op(Op::StrokeGradient);
    } else {
        op(Op::StrokeSolid);
        word(paint.gradientPaint ? paint.averageColor() : paint.color);
    }
    number(style.width);
    word(std::uint32_t(style.join));
    word(std::uint32_t(style.cap));
    number(style.miterLimit);
    if (grad) gradient(*paint.gradient);
    addBounds(p.bounds(), style.width);
}

void DrawList::clipPath(const rt::Path& p, rt::FillRule rule) {
    path(p);
    op(Op::Clip);
    word(std::uint32_t(rule));
}

void DrawList::fillText(const std::string& utf8, double x, double y, const rt::TextStyle& style) {
    if (utf8.empty()) return;
    std::string font = cssFont(style);
    op(Op::Text);
    word(style.color);
    word(std::uint32_t(style.align));
    number(x);
    number(y);
    string(font);
    string(utf8);
    // The width is needed only for layer bounds, so text outside layers costs no measuring.
    if (!layers_.empty()) {
        double w = measureText(utf8, style);
        // With x 100 and a width of 40, left is 100 when left-aligned, 80 when centred and 60 in
        // the last case.
        double left = style.align == rt::TextAlign::Left ? x : style.align == rt::TextAlign::Center ? x - w / 2 : x - w;
        addBounds({left, y - style.size, w, style.size * 1.35}, 1);
    }
}

double DrawList::measureText(const std::string& utf8, const rt::TextStyle& style) {
    if (utf8.empty()) return 0;
    std::string font = cssFont(style);
    std::string key = font + '\n' + utf8;
    auto it = measured_.find(key);
    if (it != measured_.end()) return it->second;
    if (measured_.size() >= kMaxMeasured) measured_.clear();
    double w = measure_ ? measure_(font, utf8) : 0;
    measured_.emplace(std::move(key), w);
    return w;
}

void DrawList::drawImage(const rt::Image& image) {
    // The list carries a bare address and a size, so an image with fewer pixels than its size
    // claims is not recorded.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < std::size_t(image.width) * image.height) return;
    op(Op::Image);
    word(std::uint32_t(image.id));
    word(std::uint32_t(image.id >> 32));
    word(std::uint32_t(image.width));
    word(std::uint32_t(image.height));
    // The address is only valid for this frame and says nothing about the content: not hashed.
    words_.push_back(std::uint32_t(reinterpret_cast<std::uintptr_t>(image.pixels.data())));
    addBounds({0, 0, double(image.width), double(image.height)});
}

void DrawList::beginLayer(double alpha, const rt::GlowFilter* glow) {
    std::size_t header = words_.size();
    op(Op::BeginLayer);
    number(alpha);
    word(glow ? 1 : 0);
    word(glow ? glow->color : 0);
    number(glow ? glow->alpha : 0);
    number(glow ? glow->blurX : 0);
    number(glow ? glow->blurY : 0);
    number(glow ? glow->strength : 0);
    word(glow ? std::uint32_t(glow->quality) : 0);
    // Key, origin, scale, bounds and end are filled in by endLayer.
    for (int i = 8; i < kLayerHeaderWords; ++i) word(0);

    OpenLayer l;
    l.header = header;
    l.key = kFnvOffset;
    l.originX = transform_.tx;
    l.originY = transform_.ty;
    l.scale = std::sqrt(std::fabs(transform_.determinant()));
    l.saveDepth = saved_.size();
    layers_.push_back(l);
    // The glow's look is part of the key.
    for (std::size_t i = header + 1; i < header + 9; ++i) hashInto(layers_.back(), words_[i]);
}

void DrawList::endLayer() {
    if (layers_.empty()) return;
    while (saved_.size() > layers_.back().saveDepth) restore();
    OpenLayer l = layers_.back();
    layers_.pop_back();
    op(Op::EndLayer);

    rt::Rect b = l.bounds.empty() ? rt::Rect{} : l.bounds.rect();
    // Taken after the last push, because growing words_ could move the storage. Entry 0 is alpha,
    // as the op word comes before it.
    std::uint32_t* h = words_.data() + l.header + 1;
    h[8] = std::uint32_t(l.key);
    h[9] = std::uint32_t(l.key >> 32);
    h[10] = floatBits(l.originX);
    h[11] = floatBits(l.originY);
    h[12] = floatBits(l.scale);
    h[13] = floatBits(b.x);
    h[14] = floatBits(b.y);
    h[15] = floatBits(b.width);
    h[16] = floatBits(b.height);
    // The index just past the layer, by which a reader can skip its whole body.
    h[17] = std::uint32_t(words_.size());

    // Outer layers see the inner one by its key, and its glow widens their bounds.
    bool glow = h[1] != 0;
    float blurX = 0, blurY = 0;
    std::memcpy(&blurX, &h[4], 4);
    std::memcpy(&blurY, &h[5], 4);
    // Twice the larger blur, in device pixels: blurs of 4 and 6 at scale 2 pad each side by 24.
    double pad = glow ? 2 * std::max(blurX, blurY) * l.scale : 0;
    for (auto& outer : layers_) {
        hashInto(outer, std::uint32_t(l.key));
        hashInto(outer, std::uint32_t(l.key >> 32));
        if (!b.isEmpty()) outer.bounds.add(rt::Rect{b.x - pad, b.y - pad, b.width + 2 * pad, b.height + 2 * pad});
    }
}

// A raster enters a layer's hash by key, version and relative matrix, not by its words. Replaying
// it and recording it afresh therefore add the same to the layer's key.
void DrawList::hashRaster(std::uint64_t key, std::uint64_t version) {
    for (auto& l : layers_) {
        if (!l.started) {
            l.started = true;
            l.originX = transform_.tx;
            l.originY = transform_.ty;
            l.scale = std::sqrt(std::fabs(transform_.determinant()));
        }
        for (std::uint64_t v : {key, version}) {
            hashInto(l, std::uint32_t(v));
            hashInto(l, std::uint32_t(v >> 32));
        }
        for (double v : {transform_.a, transform_.b, transform_.c, transform_.d}) hashInto(l, floatBits(v));
        hashInto(l, std::uint32_t(std::int32_t(std::lround((transform_.tx - l.originX) * 64))));
        hashInto(l, std::uint32_t(std::int32_t(std::lround((transform_.ty - l.originY) * 64))));
    }
}

void DrawList::dropRaster(std::uint64_t key) {
    // An unknown key records nothing. The drop is not hashed, since it changes nothing in the
    // picture.
    if (!rasters_.erase(key)) return;
    words_.push_back(std::uint32_t(Op::CacheDrop));
    words_.push_back(std::uint32_t(key));
    words_.push_back(std::uint32_t(key >> 32));
}

bool DrawList::drawCached(std::uint64_t key, std::uint64_t version, const rt::Rect& localBounds,
                          const rt::Function<void(rt::Canvas&, const rt::Matrix&)>& render, bool /*exact*/) {
    if (localBounds.isEmpty() || !render) return false;
    const rt::Matrix m = transform_;
    auto it = rasters_.find(key);
    // The tolerance is relative for a first value above 1 and absolute below: 2 and 2.000001
    // match, 2 and 2.00001 do not.
    auto same = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x)); };
    if (it != rasters_.end()) {
        Raster& r = it->second;
        // The translation is left out of the test, since a raster can be drawn again at another
        // place.
        if (r.version == version && same(r.a, m.a) && same(r.b, m.b) && same(r.c, m.c) && same(r.d, m.d)) {
            r.lastFrame = frame_;
            // The page gets the shift from where the raster was recorded: recorded at tx 100 and
            // now at 130, it is 30.
            for (std::uint32_t w : {std::uint32_t(Op::CacheDraw), std::uint32_t(key), std::uint32_t(key >> 32),
                                    floatBits(m.tx - r.tx), floatBits(m.ty - r.ty)})
                words_.push_back(w);
            hashRaster(key, version);
            addBounds(localBounds, 1);
            return true;
        }
        dropRaster(key);
    }
    rt::Rect device = m.mapRect(localBounds);
    if (device.width > kMaxRasterSide || device.height > kMaxRasterSide) return false;

    // Done while the outer layers are still in place; after the swap below layers_ no longer holds
    // them.
    hashRaster(key, version);
    addBounds(localBounds, 1);
    std::size_t header = words_.size();
    // The area has a pixel of margin on each side, hence -1 and +2. The final 0 holds the place of
    // the end index.
    for (std::uint32_t w : {std::uint32_t(Op::CacheBegin), std::uint32_t(key), std::uint32_t(key >> 32),
                            floatBits(m.tx), floatBits(m.ty), floatBits(device.x - 1), floatBits(device.y - 1),
                            floatBits(device.width + 2), floatBits(device.height + 2), 0u})
        words_.push_back(w);
    // The raster is drawn on its own canvas in the page: its state and layers start fresh
    // there, and the layers around it know it by its key alone.
    std::vector<rt::Matrix> outerSaved;
    // With both stacks empty, restore() inside render cannot pop an outer state, and recorded
    // words do not reach the outer layers' hashes.
    outerSaved.swap(saved_);
    std::vector<OpenLayer> outerLayers;
    outerLayers.swap(layers_);
    render(*this, m);
    while (!layers_.empty()) endLayer();
    while (!saved_.empty()) restore();
    saved_.swap(outerSaved);
    layers_.swap(outerLayers);
    transform_ = m;
    words_.push_back(std::uint32_t(Op::CacheEnd));
    // Counted from the start of words_, the index after CacheEnd replaces the 0 written above.
    words_[header + kCacheHeaderWords] = std::uint32_t(words_.size());
    rasters_[key] = Raster{version, m.a, m.b, m.c, m.d, m.tx, m.ty, frame_};
    return true;
}

bool recordFrame(DrawList& list, rt::Stage& stage, double ratio, bool whole) {
    rt::DamageRegion changed = stage.takeDamage(&list);
    if (whole) changed.addAll();
    // beginFrame() has not run at this point, so returning false does not clear the previous
    // frame's words.
    if (changed.empty() || stage.width() <= 0 || stage.height() <= 0) return false;
    rt::DamageRegion device = changed.toDevice(ratio, ratio, list.width(), list.height());
    if (device.empty()) return false;
    // The same device region goes into the list and to the tree drawing, so the two agree on what
    // is redrawn.
    list.beginFrame(&device);
    rt::drawTree(list, stage.root(), rt::Matrix::scaling(ratio, ratio), &device);
    list.finishFrame();
    return true;
}

}  // namespace web
