// What the window shows: a Cairo canvas at the window's pixel size and the
// streaming texture it is copied into.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/cairo/stage_painter.h"
#include "runtime/stage.h"
#include "video_stand_in.h"

namespace hosts {

class WindowView {
public:
    WindowView(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Draws again what changed on the stage since the last call (all of it
    // with `whole`) and what lies over it, and presents it; presents nothing
    // when nothing changed. With `keepShown`, also reads back what the
    // renderer shows after each picture, for a snapshot. False when the
    // window cannot be drawn.
    bool present(rt::Stage& stage, const VideoStandIns& videos, bool whole, bool keepShown = false);
    // Writes the last picture read back by present() as PNG.
    bool writeShownPng(const std::string& path, std::string* error) const;
    // Writes what a full drawing of the stage and the players at the window's
    // size gives: the picture the window should be showing.
    bool writeDrawnPng(const rt::Stage& stage, const VideoStandIns& videos, const std::string& path,
                       std::string* error) const;
    // The window's size in pixels (larger than in points on high-DPI screens).
    void drawableSize(int& w, int& h) const;

    // What has been drawn so far, for the figures of --stats.
    struct Counts {
        std::uint64_t frames = 0;  // pictures presented
        double pixels = 0;         // canvas pixels drawn
    };
    const Counts& counts() const { return counts_; }

private:
    // Sets `fresh` when the canvas is new and holds no picture yet.
    bool fitToDrawable(bool& fresh);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<StagePainter> painter_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> shown_;
    int shownW_ = 0, shownH_ = 0;
    Counts counts_;
};

}  // namespace hosts
