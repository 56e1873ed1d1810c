#include "window_view.h"

#include "hosts/cairo/stage_render.h"

namespace hosts {

WindowView::~WindowView() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void WindowView::drawableSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
}

bool WindowView::fitToDrawable() {
    int w = 0, h = 0;
    drawableSize(w, h);
    if (w <= 0 || h <= 0) return false;
    if (texture_ && canvas_ && w == width_ && h == height_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    // Cairo's ARGB32 is a native-endian 0xAARRGGBB word: SDL's ARGB8888.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    canvas_ = std::make_unique<CairoCanvas>(w, h);
    if (!texture_ || !canvas_->ok()) {
        canvas_.reset();
        width_ = height_ = 0;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    width_ = w;
    height_ = h;
    return true;
}

bool WindowView::present(const rt::Stage& stage, const VideoStandIns& videos, bool keepShown) {
    if (!fitToDrawable()) return false;
    renderStage(stage, *canvas_);
    videos.draw(*canvas_, rt::Matrix::scaling(double(width_) / stage.width(), double(height_) / stage.height()));
    canvas_->resetState();

    cairo_surface_t* surface = canvas_->surface();
    cairo_surface_flush(surface);
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface));
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    if (keepShown) {
        // Read before presenting: afterwards the back buffer's content is undefined.
        shown_.assign(std::size_t(width_) * std::size_t(height_), 0);
        shownW_ = width_;
        shownH_ = height_;
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shown_.data(), width_ * 4) != 0)
            shown_.clear();
    }
    SDL_RenderPresent(renderer_);
    return true;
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
