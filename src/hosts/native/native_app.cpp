/*
 * Builds the SDL session, window, renderer, stage, audio and platform as locals of one function,
 * then loops until something asks to stop. Each turn injects the input due, feeds SDL's events
 * through the input mapper to the stage, advances the stage's clock, lets the platform deliver
 * finished outcomes and presents the picture if it changed. The lambdas capture those locals by
 * reference, so nothing may call them after the function returns. Locals go down in reverse order,
 * so the renderer goes before its window, and both before SDL quits.
 */
#include "native_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "game/entry.h"
#include "hosts/cairo/stage_render.h"
#include "hosts/common/settings.h"
#include "runtime/event_log.h"
#include "injector.h"
#include "input_mapper.h"
#include "native_platform.h"
#include "sdl_audio.h"
#include "window_view.h"

namespace hosts {

namespace {

constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 480;
// A stall longer than this (a debugger, a suspended laptop) is not played catch-up for.
constexpr std::int64_t kMaxStepUs = 250000;

// Must be declared before anything that SDL creates, so that SDL_Quit runs last. The destructor
// also runs after a failed SDL_Init, which SDL allows.
struct SdlSession {
    bool ok = false;
    SdlSession() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~SdlSession() { SDL_Quit(); }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

SDL_Renderer* createRenderer(SDL_Window* window) {
    // A GPU renderer with vsync where there is one, else SDL's software renderer.
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
        return r;
    // Null when this fails too; the caller checks for it and ends the run.
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

std::int64_t hostClockUs() {
    // Both statics are set on the first call, so the clock counts from there and not from system
    // start. With a 10 MHz counter perUs is 10, and 50,000 ticks come out as 5,000 microseconds.
    static const Uint64 start = SDL_GetPerformanceCounter();
    static const double perUs = double(SDL_GetPerformanceFrequency()) / 1e6;
    return std::int64_t(double(SDL_GetPerformanceCounter() - start) / perUs);
}

Settings loadSettings(const NativeOptions& o, const std::string& programDir) {
    // No separator is added, because SDL_GetBasePath ends its path with one. With an empty
    // programDir the name is relative to the working directory.
    std::string path = o.settingsPath.empty() ? programDir + "settings.txt" : o.settingsPath;
    std::string error;
    Settings s = Settings::fromFile(path, &error);
    if (!error.empty()) std::fprintf(stderr, "escape_room: %s; using the default settings\n", error.c_str());
    return s;
}

// Text input (and on phones the on-screen keyboard) only while a field has focus.
void followTextFocus(const rt::Stage& stage) {
    bool wanted = stage.focus() != nullptr;
    // Runs once a turn, so it compares with SDL's own state and calls SDL only when the focus has
    // really changed the answer.
    if (wanted != bool(SDL_IsTextInputActive())) wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

// "scene.rollbtn": the instance names from the stage down to an object.
std::string objectPath(const rt::DisplayObject* obj) {
    std::string path;
    // Stops at the object without a parent, so the root's own name never appears. Unnamed objects
    // are left out: a button "ok" in an unnamed group in "scene" gives "scene.ok". A null object
    // gives "(stage)".
    for (; obj && obj->parent(); obj = obj->parent()) {
        if (obj->name().empty()) continue;
        path = path.empty() ? obj->name() : obj->name() + "." + path;
    }
    return path.empty() ? "(stage)" : path;
}

}  // namespace

int runNativeHost(const NativeOptions& options, const std::string& programDir) {
    Settings settings = loadSettings(options, programDir);

    // The hints are set before SDL_Init so that they already hold when video starts. This one
    // makes Android's BACK arrive as a key event instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // the game asks to keep awake itself
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SdlSession sdl;
    if (!sdl.ok) {
        std::fprintf(stderr, "escape_room: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("Escape the Room", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDesignWidth, kDesignHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::fprintf(stderr, "escape_room: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(createRenderer(window.get()));
    if (!renderer) {
        std::fprintf(stderr, "escape_room: cannot draw into the window: %s\n", SDL_GetError());
        return 1;
    }
    // SDL 2 may start with text input switched on; from here on followTextFocus decides.
    SDL_StopTextInput();

    int winW = kDesignWidth, winH = kDesignHeight;
    // The system may grant another size than the one asked for, as on a phone, so the stage is
    // built with the window's real size. These are points; on a high-DPI screen the pixel size can
    // be larger.
    SDL_GetWindowSize(window.get(), &winW, &winH);
    double frameRate = settings.number("frameRate", 30);
    // Written as a negated range so that NaN, which fails both comparisons, also falls back to 30.
    if (!(frameRate >= 1 && frameRate <= 240)) frameRate = 30;
    auto seed = options.seed ? options.seed
                             : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    rt::Stage stage(game::library(), frameRate, seed, winW, winH);

    // With --trace every line goes to stdout with its frame number. Without it only lines with a
    // kind, such as "host: ", are printed, to stderr; the game's own lines have an empty kind and
    // are dropped.
    auto say = [&](const char* kind, const std::string& line) {
        if (options.trace)
            std::printf("[%llu] %s%s\n", (unsigned long long)stage.frameCount(), kind, line.c_str());
        else if (*kind)
            std::fprintf(stderr, "%s%s\n", kind, line.c_str());
        // Flushed line by line, so a reader on a pipe sees each line at once and a crash loses
        // none.
        if (options.trace) std::fflush(stdout);
    };
    std::ofstream eventsOut;
    if (!options.eventsPath.empty()) {
        eventsOut.open(options.eventsPath);
        if (!eventsOut) {
            std::fprintf(stderr, "escape_room: cannot write %s\n", options.eventsPath.c_str());
            return 2;
        }
    }
    rt::EventLog events([&](const std::string& line) { eventsOut << line << "\n"; });
    // Installed before game::start so that lines traced while the game starts are caught as well.
    if (options.trace || eventsOut.is_open())
        stage.setTraceSink([&](const std::string& line) {
            if (options.trace) say("", line);
            if (eventsOut.is_open()) events.traced(line);
        });

    SdlAudio audio;
    NativePlatformOptions platformOptions;
    platformOptions.openBrowser = options.openBrowser;
    platformOptions.log = [&](const std::string& line) { say("host: ", line); };
    NativePlatform platform(settings, audio, platformOptions);
    WindowView view(window.get(), renderer.get());

    InputMapper input(stage);
    input.setWindowSize(winW, winH);
    input.claimPress = [&](rt::Point p) { return platform.videos().claimPress(p); };
    input.releaseClaimed = [&](rt::Point p) { platform.videos().releaseClaimed(p); };
    Injector injector(options.inject, window.get());

    {
        int dw = 0, dh = 0;
        view.drawableSize(dw, dh);
        say("host: ", "window " + std::to_string(winW) + "x" + std::to_string(winH) + " points, " + std::to_string(dw) +
                          "x" + std::to_string(dh) + " pixels, audio " + (audio.available() ? "on" : "off"));
    }
    game::start(stage, platform);
    if (eventsOut.is_open() && stage.document()) events.start(*stage.document());

    // Starts true so that the first turn draws even if no event asks for it.
    bool redraw = true, quit = false;
    std::int64_t lastUs = hostClockUs();

    auto handle = [&](const SDL_Event& e) {
        // SDL can also report a touch as a mouse press; those carry SDL_TOUCH_MOUSEID and are
        // skipped, or one touch would be logged twice. Finger positions run from 0 to 1 and are
        // scaled here: 0.5 on a stage 800 wide is 400. Mouse positions are in points already.
        if (options.trace &&
            ((e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) || e.type == SDL_FINGERDOWN)) {
            rt::Point p = e.type == SDL_FINGERDOWN
                              ? rt::Point{double(e.tfinger.x) * stage.width(), double(e.tfinger.y) * stage.height()}
                              : rt::Point{double(e.button.x), double(e.button.y)};
            say("host: ", std::string(e.type == SDL_FINGERDOWN ? "touch " : "press ") +
                              std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + " on " +
                              objectPath(stage.targetAt(p)));
        }
        if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
            !e.key.repeat)
            say("host: ", "key BACK");
        // Comes after the trace above, because handling the press may change the scene and with it
        // the object found under the point.
        InputMapper::Outcome out = input.handle(e);
        if (e.type == SDL_APP_WILLENTERBACKGROUND) say("host: ", "background");
        if (e.type == SDL_APP_DIDENTERFOREGROUND) say("host: ", "foreground");
        if (out.resized) say("host: ", "stage " + std::to_string(stage.width()) + "x" + std::to_string(stage.height()));
        if (out.backPassedOn) {
            // What the system does with an unhandled BACK on a phone: leave the app for now.
            say("host: ", "BACK passed on to the system");
            SDL_MinimizeWindow(window.get());
        }
        // Both flags only gather here, since one turn may handle many events. redraw stays set
        // until view.present reports success, so a request made while the window is minimised is
        // not lost.
        redraw = redraw || out.redraw;
        quit = quit || out.quit;
    };

    while (!quit) {
        // Runs before the queue is read, so input meant for this frame is handled in this same
        // turn.
        injector.pushDue(long(stage.frameCount()), stage.width(), stage.height());

        SDL_Event e;
        if (options.fixedStep) {
            // The game's own clock, one display frame a turn: input first, then the frame.
            SDL_PumpEvents();
            while (SDL_PollEvent(&e)) handle(e);
            // Advances by exactly the time left to the next frame, so real time has no part in the
            // stage's clock.
            stage.advanceUs(stage.nextFrameUs() - stage.nowUs());
        } else {
            // Sleep in the event queue until input arrives or the next frame is due.
            std::int64_t dueUs = stage.nextFrameUs() - stage.nowUs() - (hostClockUs() - lastUs);
            // Rounds up so the wait does not end just before the frame: 33,333 microseconds become
            // 34 ms. An overdue frame gives 0. The limit of 100 ms keeps the platform pumped at
            // low rates; at 1 frame a second the wait would otherwise last the whole second.
            int waitMs = int(std::clamp<std::int64_t>((dueUs + 999) / 1000, 0, 100));
            if (SDL_WaitEventTimeout(&e, waitMs)) {
                handle(e);
                while (SDL_PollEvent(&e)) handle(e);
            }
            std::int64_t nowUs = hostClockUs();
            // lastUs moves on to the full real time even when the step is capped, so the excess is
            // dropped: a stall of 2 seconds advances the stage by 250 ms.
            stage.advanceUs(std::min(nowUs - lastUs, kMaxStepUs));
            lastUs = nowUs;
        }
        if (options.fixedStep) platform.settleNetwork(5000);
        platform.pump();
        // Logged after the pump, so changes made by the platform's callbacks are included in this
        // turn.
        if (eventsOut.is_open() && stage.document()) events.afterFrame(*stage.document());
        // An exit asked for by the game leaves before drawing, so the last picture shown is that
        // of the turn before.
        if (platform.exitRequested()) break;
        followTextFocus(stage);

        // Worked out before drawing but acted on after it, so the last frame is on screen when the
        // snapshots below are taken.
        bool framesDone = options.frames > 0 && long(stage.frameCount()) >= options.frames;
        redraw = redraw || platform.videos().takeChanged();
        // Nothing to show while minimised; the picture is drawn again on return.
        bool minimised = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MINIMIZED) != 0;
        // Only what changed is drawn; a frame where nothing that shows changed draws nothing.
        if (!minimised && view.present(stage, platform.videos(), redraw, !options.snapshotPath.empty())) redraw = false;
        if (framesDone) break;
    }

    // Reached however the loop ended, so quitting early still writes the snapshot. A failed write
    // makes the exit code 1, which a script can check.
    if (!options.snapshotPath.empty()) {
        std::string error;
        if (!view.writeShownPng(options.snapshotPath, &error)) {
            std::fprintf(stderr, "escape_room: snapshot failed: %s\n", error.c_str());
            return 1;
        }
        say("host: ", "snapshot " + options.snapshotPath);
    }
    if (!options.canvasSnapshotPath.empty()) {
        std::string error;
        if (!view.writeDrawnPng(stage, platform.videos(), options.canvasSnapshotPath, &error)) {
            std::fprintf(stderr, "escape_room: canvas snapshot failed: %s\n", error.c_str());
            return 1;
        }
    }
    platform.stopAllSounds();
    return 0;
}

}  // namespace hosts
