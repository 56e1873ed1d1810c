// The one running game of the page: its platform, its canvas and its stage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draw_list.h"
#include "runtime/event_log.h"
#include "runtime/stage.h"
#include "web_platform.h"

namespace web {

struct Host {
    Host(Settings settings, std::uint64_t seed, int cssWidth, int cssHeight, double canvasRatio, double screenRatio);

    // The stage takes the window's size in CSS pixels; the canvas has device pixels.
    // canvasRatio: canvas pixels per CSS pixel; screenRatio: the device's own.
    void resize(int cssWidth, int cssHeight, double canvasRatio, double screenRatio);
    // Records what changed on the stage since the last frame (all of it with
    // `whole`) and hands it to the page in one call; hands over nothing when
    // nothing changed. Returns whether a frame was handed over.
    bool draw(bool whole = false);

    WebPlatform platform;
    DrawList canvas;
    rt::Stage stage;
    double pixelRatio = 1;
    // The game's own events, written to the page as "event ..." lines once asked for.
    std::unique_ptr<rt::EventLog> events;
    bool eventsWaitForSettle = false;
    void startEvents();

private:
    bool drawnOnce_ = false;
};

// The host once room_start has run, else null.
Host* host();
void setHost(Host* h);

// One line of the page's trace, which the browser tests read.
void trace(const std::string& line);

}  // namespace web
