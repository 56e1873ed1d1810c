/*
 * Shows the stage in an SDL window by painting changed parts with Cairo and copying them into a
 * streaming texture. present() first makes the painter and texture match the drawable size, then
 * takes the stage's damage, paints, uploads the painted rectangles and presents the whole texture.
 * Canvas and texture are kept between calls, so a partial update is enough until the size changes.
 * Two PNG writers give either the pixels read back from the renderer or a separate full drawing.
 */
#include "window_view.h"

#include "hosts/cairo/stage_render.h"

namespace hosts {

WindowView::~WindowView() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void WindowView::drawableSize(int& w, int& h) const {
    // The window size in points serves when the renderer reports an error or an empty size.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
}

bool WindowView::fitToDrawable(bool& fresh) {
    int w = 0, h = 0;
    drawableSize(w, h);
    if (w <= 0 || h <= 0) return false;
    if (texture_ && painter_ && w == width_ && h == height_) return true;
    fresh = true;
    if (texture_) SDL_DestroyTexture(texture_);
    // Cairo's ARGB32 is a native-endian 0xAARRGGBB word: SDL's ARGB8888.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    painter_ = std::make_unique<StagePainter>(w, h);
    if (!texture_ || !painter_->ok()) {
        painter_.reset();
        // With no painter and a zero size the reuse test above cannot pass, so the next call tries
        // again.
        width_ = height_ = 0;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    width_ = w;
    height_ = h;
    return true;
}

bool WindowView::present(rt::Stage& stage, const VideoStandIns& videos, bool whole, bool keepShown) {
    bool fresh = false;
    if (!fitToDrawable(fresh)) return false;
    // Taken only after the fit succeeded, so a failed fit leaves the damage for the next call.
    rt::DamageRegion changed = stage.takeDamage(&painter_->work());
    // A new texture has no earlier picture to keep, so all of it must be painted.
    if (whole || fresh) changed.addAll();
    // The players lie over the stage: drawn in the same pass.
    rt::DamageRegion drawn = painter_->paint(
        stage, changed, [&videos](rt::Canvas& c, const rt::Matrix& stageToDevice) { videos.draw(c, stageToDevice); });
    if (drawn.empty()) return true;

    // Only the part drawn goes to the texture; the rest of it still holds the last picture.
    const rt::Rect target{0, 0, double(width_), double(height_)};
    const std::vector<rt::Rect> all{target};
    for (const rt::Rect& r : drawn.all() ? all : drawn.rects()) {
        SDL_Rect rect{int(r.x), int(r.y), int(r.width), int(r.height)};
        // The source starts at the rectangle's first pixel, 4 bytes each: x 10, y 2 with a stride
        // of 4000 is offset 8040.
        SDL_UpdateTexture(texture_, &rect,
                          painter_->pixels() + std::size_t(rect.y) * std::size_t(painter_->stride()) +
                              std::size_t(rect.x) * 4,
                          painter_->stride());
    }
    ++counts_.frames;
    counts_.pixels += drawn.area(target);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    if (keepShown) {
        // Read before presenting: afterwards the back buffer's content is undefined.
        shown_.assign(std::size_t(width_) * std::size_t(height_), 0);
        shownW_ = width_;
        shownH_ = height_;
        // An empty buffer is how writeShownPng() learns that the read failed.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shown_.data(), width_ * 4) != 0)
            shown_.clear();
    }
    SDL_RenderPresent(renderer_);
    return true;
}

bool WindowView::writeDrawnPng(const rt::Stage& stage, const VideoStandIns& videos, const std::string& path,
                               std::string* error) const {
    // Before the first successful fit there is no window size, so the stage's own is used.
    CairoCanvas canvas(width_ > 0 ? width_ : stage.width(), height_ > 0 ? height_ : stage.height());
    renderStage(stage, canvas);
    videos.draw(canvas, rt::Matrix::scaling(double(canvas.width()) / stage.width(),
                                            double(canvas.height()) / stage.height()));
    canvas.resetState();
    return writeCanvasPng(canvas, path, error);
}

bool WindowView::writeShownPng(const std::string& path, std::string* error) const {
    if (shown_.empty()) {
        if (error) *error = std::string("nothing was read back from the window: ") + SDL_GetError();
        return false;
    }
    // The window is opaque; the copy keeps every pixel's alpha at full.
    std::vector<std::uint32_t> pixels(shown_);
    for (auto& p : pixels) p |= 0xFF000000u;
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                             CAIRO_FORMAT_ARGB32, shownW_, shownH_, shownW_ * 4);
    cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
}

}  // namespace hosts
