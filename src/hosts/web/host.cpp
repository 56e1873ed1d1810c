#include "host.h"

#include <cmath>

#include "game/entry.h"
#include "js_imports.h"

namespace web {

namespace {

Host* current = nullptr;

// The design size the stage starts at, before the page gives it the window's.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 480;

}  // namespace

Host* host() { return current; }
void setHost(Host* h) { current = h; }

void trace(const std::string& line) {
    std::string l = "trace " + line;
    room_js_log(l.data(), l.size());
}

Host::Host(Settings settings, std::uint64_t seed, int cssWidth, int cssHeight, double canvasRatio,
           double screenRatio)
    : platform(std::move(settings)),
      canvas([](const std::string& font, const std::string& text) {
          return room_js_measure_text(font.data(), font.size(), text.data(), text.size());
      }),
      stage(game::library(), platform.settings().number("frameRate", 30), seed, kDesignWidth, kDesignHeight) {
    stage.setTraceSink([this](const std::string& line) {
        trace(line);
        if (events) events->traced(line);
    });
    platform.setTrace(trace);
    resize(cssWidth, cssHeight, canvasRatio, screenRatio);
}

void Host::resize(int cssWidth, int cssHeight, double canvasRatio, double screenRatio) {
    pixelRatio = canvasRatio > 0 ? canvasRatio : 1;
    stage.setScreenPixelRatio(screenRatio);
    canvas.setSize(int(std::lround(cssWidth * pixelRatio)), int(std::lround(cssHeight * pixelRatio)));
    stage.resize(cssWidth, cssHeight);
}

void Host::startEvents() {
    events = std::make_unique<rt::EventLog>([](const std::string& line) {
        std::string l = "event " + line;
        room_js_log(l.data(), l.size());
    });
    if (stage.document()) events->start(*stage.document());
}

bool Host::draw(bool whole) {
    // The first frame is drawn whole (the start draws nothing: the first tick does).
    if (!recordFrame(canvas, stage, pixelRatio, whole || !drawnOnce_)) return false;
    drawnOnce_ = true;
    room_js_draw(canvas.words().data(), canvas.words().size());
    return true;
}

}  // namespace web
