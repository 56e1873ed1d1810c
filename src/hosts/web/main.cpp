// The web host's entry points, called by the page (js/host.js): start the
// game, hand it time and input, and deliver outcomes of the page's services.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "draw_list.h"
#include "game/entry.h"
#include "js_imports.h"
#include "runtime/render.h"
#include "web_platform.h"

namespace {

struct Host {
    Host(web::Settings settings, std::uint64_t seed, int width, int height)
        : platform(std::move(settings)),
          canvas([](const std::string& font, const std::string& text) {
              return room_js_measure_text(font.data(), font.size(), text.data(), text.size());
          }),
          stage(game::library(), platform.settings().number("frameRate", 30), seed, 800, 480) {
        auto trace = [](const std::string& line) { room_js_log_trace(line); };
        stage.setTraceSink(trace);
        platform.setTrace(trace);
        resize(width, height, 1);
    }

    static void room_js_log_trace(const std::string& line);

    void resize(int cssWidth, int cssHeight, double pixelRatio) {
        dpr = pixelRatio > 0 ? pixelRatio : 1;
        canvas.setSize(int(std::lround(cssWidth * dpr)), int(std::lround(cssHeight * dpr)));
        stage.resize(cssWidth, cssHeight);
    }

    void draw() {
        canvas.beginFrame();
        rt::drawTree(canvas, stage.root(), rt::Matrix::scaling(dpr, dpr));
        canvas.finishFrame();
        room_js_draw(canvas.words().data(), canvas.words().size());
        drawnVersion = stage.renderVersion();
    }

    web::WebPlatform platform;
    web::DrawList canvas;
    rt::Stage stage;
    double dpr = 1;
    std::uint64_t drawnVersion = 0;
};

Host* host = nullptr;
web::Settings* pendingSettings = nullptr;

void Host::room_js_log_trace(const std::string& line) {
    static const char kPrefix[] = "trace ";
    std::string l = kPrefix + line;
    ::room_js_log(l.data(), l.size());
}

std::string str(const char* p, std::size_t n) { return p ? std::string(p, n) : std::string(); }

// The video part of room_probe_service: one player at a time.
void probeVideo(int what, const std::string& videoId) {
    static std::unique_ptr<rt::VideoPlayer> player;
    if (what == 11) {
        player = host->platform.createVideoPlayer(videoId, [](rt::VideoEvent e, int data) {
            Host::room_js_log_trace("service video event " + std::to_string(int(e)) + " " + std::to_string(data));
        });
        player->setPosition(75, 15);
        player->setSize(650, 450);
    } else if (player && what == 12) {
        player->cueVideoById(videoId);
    } else if (player && what == 13) {
        player->destroy();
    } else if (what == 14) {
        player.reset();
    }
    Host::room_js_log_trace("service video " + std::to_string(what));
}

// The sound and system parts of room_probe_service.
void probeSystem(int what, const std::string& name) {
    web::WebPlatform& p = host->platform;
    if (what == 6 || what == 7) {
        auto tone = std::make_shared<rt::PcmSound>();
        tone->sampleRate = 22050;
        for (int i = 0; i < tone->sampleRate / 2; ++i)
            tone->samples.push_back(std::int16_t(8000 * std::sin(2 * 3.14159265358979 * 440 * i / tone->sampleRate)));
        p.registerSound(name, tone);
        rt::SoundHandle h = p.playSound(name, 0.5, what == 6);
        Host::room_js_log_trace(std::string(what == 6 ? "service loop" : "service cue") + (h ? " playing" : " dropped"));
    } else if (what == 8) {
        p.stopAllSounds();
        Host::room_js_log_trace("service sounds stopped");
    } else if (what == 9) {
        p.keepAwake(true);
    } else {
        p.exitApp();
    }
}

}  // namespace

extern "C" {

// Settings arrive one key at a time before start; returns whether the value was taken.
EMSCRIPTEN_KEEPALIVE int room_setting(const char* key, std::size_t keyLen, const char* value, std::size_t valueLen) {
    if (host) return 0;
    if (!pendingSettings) pendingSettings = new web::Settings();
    return pendingSettings->set(str(key, keyLen), str(value, valueLen)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double room_frame_rate() {
    return pendingSettings ? pendingSettings->number("frameRate", 30) : 30;
}

EMSCRIPTEN_KEEPALIVE void room_start(std::uint32_t seedLow, std::uint32_t seedHigh, int width, int height,
                                     double pixelRatio) {
    if (host) return;
    web::Settings settings = pendingSettings ? *pendingSettings : web::Settings();
    delete pendingSettings;
    pendingSettings = nullptr;
    std::uint64_t seed = (std::uint64_t(seedHigh) << 32) | seedLow;
    host = new Host(std::move(settings), seed ? seed : 1, width, height);
    host->resize(width, height, pixelRatio);
    Host::room_js_log_trace("frame rate " + std::to_string(int(std::lround(host->stage.frameRate()))));
    game::start(host->stage, host->platform);
    host->draw();
}

// Advances the game by the time since the last call; draws when something changed.
// Returns 1 when a frame was drawn.
EMSCRIPTEN_KEEPALIVE int room_tick(double elapsedMs) {
    if (!host) return 0;
    host->platform.runDeferred();
    host->stage.advanceTime(elapsedMs);
    if (host->stage.renderVersion() == host->drawnVersion) return 0;
    host->draw();
    return 1;
}

EMSCRIPTEN_KEEPALIVE void room_resize(int cssWidth, int cssHeight, double pixelRatio) {
    if (!host) return;
    host->resize(cssWidth, cssHeight, pixelRatio);
    host->draw();
}

// kind: 0 down, 1 move, 2 up; the point is in stage pixels.
EMSCRIPTEN_KEEPALIVE void room_pointer(int kind, int id, double x, double y) {
    if (!host) return;
    rt::Point p{x, y};
    if (kind == 0)
        host->stage.pointerDown(id, p);
    else if (kind == 1)
        host->stage.pointerMove(id, p);
    else
        host->stage.pointerUp(id, p);
}

// Returns whether the game (or the host, for an open web view) consumed the key.
EMSCRIPTEN_KEEPALIVE int room_key(int key, std::uint32_t character) {
    if (!host) return 0;
    auto k = rt::Key(key);
    bool consumed = host->stage.keyDown(k, char32_t(character));
    if (k == rt::Key::Back) {
        // BACK always closes a web view the game left open.
        if (host->platform.webViewOpen()) {
            host->platform.closeWebView();
            consumed = true;
        }
        Host::room_js_log_trace(consumed ? "host BACK consumed" : "host BACK passed on");
    }
    return consumed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void room_set_active(int foreground) {
    if (!host || host->stage.active() == (foreground != 0)) return;
    Host::room_js_log_trace(foreground ? "host foreground" : "host background");
    host->stage.setActive(foreground != 0);
}

// Whether a focused input field is waiting for typed characters.
EMSCRIPTEN_KEEPALIVE int room_wants_text() { return host && host->stage.focus() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void room_http_done(int id, int ok, int status, const char* body, std::size_t bodyLen,
                                         const char* error, std::size_t errorLen) {
    if (!host) return;
    rt::HttpResult r;
    r.ok = ok != 0;
    r.status = status;
    r.body = str(body, bodyLen);
    r.error = str(error, errorLen);
    host->platform.httpDone(id, std::move(r));
}

// `rgba` is width*height straight RGBA pixels, or null when decoding failed.
EMSCRIPTEN_KEEPALIVE void room_image_done(int id, const std::uint8_t* rgba, int width, int height) {
    if (!host) return;
    std::shared_ptr<rt::Image> img;
    if (rgba && width > 0 && height > 0) {
        img = std::make_shared<rt::Image>();
        img->width = width;
        img->height = height;
        img->id = rt::Image::nextId();
        img->pixels.resize(std::size_t(width) * height);
        for (std::size_t i = 0; i < img->pixels.size(); ++i) {
            const std::uint8_t* p = rgba + 4 * i;
            img->pixels[i] = rt::argb(p[3], p[0], p[1], p[2]);
        }
    }
    host->platform.imageDone(id, std::move(img));
}

EMSCRIPTEN_KEEPALIVE void room_video_event(int id, int event, int data) {
    if (host) host->platform.videoEvent(id, rt::VideoEvent(event), data);
}

EMSCRIPTEN_KEEPALIVE void room_web_view_closed() {
    if (host) host->platform.webViewClosedByPage();
}

// Self-test of the page's services from the browser tests: 0 fetches a URL,
// 1 fetches and parses it as XML, 2 fetches and decodes it as an image,
// 3 opens it in the web view; 4 gives the document's child of that name a
// glow and 5 caches it as a bitmap, so the page's glow and raster paths can
// be looked at; 6 registers a short tone under that name and loops it, 7
// plays it once, 8 stops all sounds; 9 keeps the screen awake; 10 exits;
// 11 creates a video player for that video id (its events become trace
// lines), sized 650 x 450; 12 cues it again, 13 stops it, 14 drops it.
// Each outcome is one trace line.
EMSCRIPTEN_KEEPALIVE void room_probe_service(int what, const char* url, std::size_t urlLen, double timeoutMs,
                                             double maxBytes) {
    if (!host) return;
    rt::HttpRequest req;
    req.url = str(url, urlLen);
    req.timeoutMs = timeoutMs;
    req.maxBytes = std::size_t(maxBytes);
    web::WebPlatform* p = &host->platform;
    if (what == 3) {
        p->openWebView(req.url);
        return;
    }
    if (what >= 11 && what <= 14) {
        probeVideo(what, req.url);
        return;
    }
    if (what >= 6 && what <= 10) {
        probeSystem(what, req.url);
        return;
    }
    if (what == 4 || what == 5) {
        rt::DisplayObject* doc = host->stage.document();
        rt::DisplayObject* target = doc ? doc->childByName(req.url) : nullptr;
        if (!target) {
            Host::room_js_log_trace("service no object " + req.url);
            return;
        }
        if (what == 4) {
            rt::GlowFilter glow;
            glow.color = 0xFFE08A;
            glow.blurX = glow.blurY = 12;
            target->setGlow(glow);
        } else {
            target->setCacheAsBitmap(true);
        }
        Host::room_js_log_trace(std::string(what == 4 ? "service glow " : "service cache ") + req.url);
        return;
    }
    p->httpGet(req, [p, what](const rt::HttpResult& r) {
        if (!r.ok) {
            Host::room_js_log_trace("service failed " + r.error);
            return;
        }
        if (what == 1) {
            auto x = p->parseXml(r.body);
            Host::room_js_log_trace(x ? "service xml " + x->name + " children " + std::to_string(x->children.size())
                                      : std::string("service xml invalid"));
        } else if (what == 2) {
            p->decodeImage(r.body, [](std::shared_ptr<const rt::Image> img) {
                Host::room_js_log_trace(img ? "service image " + std::to_string(img->width) + "x" +
                                                  std::to_string(img->height)
                                            : std::string("service image refused"));
            });
        } else {
            Host::room_js_log_trace("service http " + std::to_string(r.status) + " bytes " +
                                    std::to_string(r.body.size()));
        }
    });
}

}  // extern "C"
