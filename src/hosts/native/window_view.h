// What the window shows: a Cairo canvas at the window's pixel size and the
// streaming texture it is copied into.
#pragma once

#include <SDL.h>

#include <memory>

#include "hosts/cairo/cairo_canvas.h"
#include "runtime/stage.h"
#include "video_stand_in.h"

namespace hosts {

class WindowView {
public:
    WindowView(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Draws the stage and what lies over it, and presents it.
    bool present(const rt::Stage& stage, const VideoStandIns& videos);
    const CairoCanvas* canvas() const { return canvas_.get(); }
    // The window's size in pixels (larger than in points on high-DPI screens).
    void drawableSize(int& w, int& h) const;

private:
    bool fitToDrawable();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<CairoCanvas> canvas_;
    int width_ = 0, height_ = 0;
};

}  // namespace hosts
