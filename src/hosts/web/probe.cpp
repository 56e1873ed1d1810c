// Self-tests of the page's services for the browser tests (tests/web): each
// exercises one service through the same Platform the game uses and reports
// its outcome as one trace line.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "host.h"
#include "hosts/common/input_probe.h"
#include "runtime/clip.h"
#include "runtime/text_field.h"

namespace {

using web::host;

// In step with roomHost.probe in js/boot.js.
enum Probe {
    kHttp, kXml, kImage, kWebView, kGlow, kCache, kLoop, kCue, kStopSounds, kKeepAwake, kExit,
    kVideo, kVideoCue, kVideoStop, kVideoDrop, kOpenUrl, kTextField, kFault,
};

// An input field for digits on the document, reporting every change.
void probeTextField(const std::string& name) {
    rt::DisplayObject* doc = host()->stage.document();
    if (!doc) return;
    auto field = std::make_shared<rt::TextField>();
    field->setName(name);
    field->setInput(true);
    field->setRestrict("0-9");
    field->setMaxChars(4);
    field->setSize(200, 40);
    field->setPosition(300, 320);
    rt::TextStyle style;
    style.size = 28;
    style.bold = true;
    field->setStyle(style);
    rt::TextField* f = field.get();
    field->addEventListener(rt::EventType::Change, "probeChange",
                            [f](rt::Event&) { web::trace("service text " + f->text()); });
    doc->addChild(field);
    web::trace("service text field " + name);
}

// The video part of room_probe_service: one player at a time.
void probeVideo(int what, const std::string& videoId) {
    static std::unique_ptr<rt::VideoPlayer> player;
    if (what == kVideo) {
        player = host()->platform.createVideoPlayer(videoId, [](rt::VideoEvent e, int data) {
            web::trace("service video event " + std::to_string(int(e)) + " " + std::to_string(data));
        });
        player->setPosition(75, 15);
        player->setSize(650, 450);
    } else if (player && what == kVideoCue) {
        player->cueVideoById(videoId);
    } else if (player && what == kVideoStop) {
        player->destroy();
    } else if (what == kVideoDrop) {
        player.reset();
    }
    web::trace("service video " + std::to_string(what));
}

// The sound and system parts of room_probe_service.
void probeSystem(int what, const std::string& name) {
    web::WebPlatform& p = host()->platform;
    if (what == kLoop || what == kCue) {
        auto tone = std::make_shared<rt::PcmSound>();
        tone->sampleRate = 22050;
        for (int i = 0; i < tone->sampleRate / 2; ++i)
            tone->samples.push_back(std::int16_t(8000 * std::sin(2 * 3.14159265358979 * 440 * i / tone->sampleRate)));
        p.registerSound(name, tone);
        rt::SoundHandle h = p.playSound(name, 0.5, what == kLoop);
        web::trace(std::string(what == kLoop ? "service loop" : "service cue") + (h ? " playing" : " dropped"));
    } else if (what == kStopSounds) {
        p.stopAllSounds();
        web::trace("service sounds stopped");
    } else if (what == kKeepAwake) {
        p.keepAwake(true);
    } else {
        p.exitApp();
    }
}

}  // namespace

extern "C" {

// Self-test of the page's services from the browser tests: 0 fetches a URL,
// 1 fetches and parses it as XML, 2 fetches and decodes it as an image,
// 3 opens it in the web view; 4 gives the document's child of that name a
// glow and 5 caches it as a bitmap, so the page's glow and raster paths can
// be looked at; 6 registers a short tone under that name and loops it, 7
// plays it once, 8 stops all sounds; 9 keeps the screen awake; 10 exits;
// 11 creates a video player for that video id (its events become trace
// lines), sized 650 x 450; 12 cues it again, 13 stops it, 14 drops it;
// 15 opens the URL with the system's URL opener; 16 puts an input field for
// digits under that name at (300, 320) to (500, 360); 17 makes the game meet
// a programming error (a jump to a label its clip lacks) on its next frame.
// Each outcome is one trace line.
EMSCRIPTEN_KEEPALIVE void room_probe_service(int what, const char* url, std::size_t urlLen, double timeoutMs,
                                             double maxBytes) {
    if (!host()) return;
    rt::HttpRequest req;
    req.url = url ? std::string(url, urlLen) : std::string();
    req.timeoutMs = timeoutMs;
    req.discardBody = maxBytes < 0;  // as the game's reachability probe asks
    req.maxBytes = maxBytes < 0 ? 0 : std::size_t(maxBytes);
    web::WebPlatform* p = &host()->platform;
    if (what == kFault) {
        rt::DisplayObject* doc = host()->stage.document();
        if (doc) doc->addEventListener(rt::EventType::EnterFrame, "probeFault", [](rt::Event& e) {
            if (auto* clip = dynamic_cast<rt::Clip*>(e.currentTarget)) clip->gotoAndStop("no such label");
        });
        return;
    }
    if (what == kTextField) {
        probeTextField(req.url);
        return;
    }
    if (what == kOpenUrl) {
        p->openUrl(req.url);
        return;
    }
    if (what == kWebView) {
        p->openWebView(req.url);
        return;
    }
    if (what >= kVideo && what <= kVideoDrop) {
        probeVideo(what, req.url);
        return;
    }
    if (what >= kLoop && what <= kExit) {
        probeSystem(what, req.url);
        return;
    }
    if (what == kGlow || what == kCache) {
        rt::DisplayObject* doc = host()->stage.document();
        rt::DisplayObject* target = doc ? doc->childByName(req.url) : nullptr;
        if (!target) {
            web::trace("service no object " + req.url);
            return;
        }
        if (what == kGlow) {
            rt::GlowFilter glow;
            glow.color = 0xFFE08A;
            glow.blurX = glow.blurY = 12;
            target->setGlow(glow);
        } else {
            target->setCacheAsBitmap(true);
        }
        web::trace(std::string(what == kGlow ? "service glow " : "service cache ") + req.url);
        return;
    }
    p->httpGet(req, [p, what](const rt::HttpResult& r) {
        if (!r.ok) {
            web::trace("service failed " + r.error);
            return;
        }
        if (what == kXml) {
            auto x = p->parseXml(r.body);
            web::trace(x ? "service xml " + x->name + " children " + std::to_string(x->children.size())
                                      : std::string("service xml invalid"));
        } else if (what == kImage) {
            p->decodeImage(r.body, [](std::shared_ptr<const rt::Image> img) {
                web::trace(img ? "service image " + std::to_string(img->width) + "x" +
                                                  std::to_string(img->height)
                                            : std::string("service image refused"));
            });
        } else {
            web::trace("service http " + std::to_string(r.status) + " bytes " +
                                    std::to_string(r.body.size()));
        }
    });
}

// Hands untrusted bytes to the game's own Platform, as the catalogue panel
// does with what it fetched: 0 parses them as XML (the module's checks, then
// the browser's DOMParser and the wire back into the module), 1 decodes them
// as an icon (the module's header check, then the browser's decoder), 2 takes
// them as an address for openUrl, openWebView and httpGet. The outcome,
// in the words of hosts/common/input_probe.h, is the trace line
// "service input " + outcome.
EMSCRIPTEN_KEEPALIVE void room_probe_input(int kind, const char* bytes, std::size_t len) {
    if (!host() || kind < 0 || kind > 2) return;
    static const hosts::ProbeKind kKinds[] = {hosts::ProbeKind::Xml, hosts::ProbeKind::Image, hosts::ProbeKind::Url};
    hosts::probeInput(host()->platform, kKinds[kind], bytes ? std::string(bytes, len) : std::string(),
                      [](const std::string& outcome) { web::trace("service input " + outcome); });
}

}  // extern "C"
