#include "native_platform.h"

#include <chrono>

#include <SDL.h>

#include <cmath>
#include <cstdio>

#include "hosts/common/image_decoder.h"
#include "hosts/common/trace_text.h"
#include "hosts/common/xml_adapter.h"
#include "runtime/function.h"

namespace hosts {

namespace {

// A setting as a whole number within [low, high]; the fallback when out of range.
long boundedSetting(const Settings& s, const char* key, long fallback, long low, long high) {
    double v = s.number(key, double(fallback));
    // Out of range means the fallback, not the nearest bound: a timeout of 50 with a low bound of
    // 100 keeps the default. NaN fails the test too, so lround gets only values in range.
    if (!(v >= low && v <= high)) return fallback;
    return long(std::lround(v));
}

}  // namespace

HttpLimits httpLimitsFrom(const Settings& s) {
    // A fresh HttpLimits holds the defaults, and each field serves as its own fallback below.
    HttpLimits l;
    l.connectTimeoutMs = boundedSetting(s, "httpConnectTimeoutMs", l.connectTimeoutMs, 100, 60000);
    l.totalTimeoutMs = boundedSetting(s, "httpTimeoutMs", l.totalTimeoutMs, 100, 120000);
    // The upper bound is 16 MiB, 16,777,216 bytes.
    l.maxBytes = std::size_t(boundedSetting(s, "httpMaxBytes", long(l.maxBytes), 1024, 16L << 20));
    return l;
}

// Members are built in the order the class declares them, so settings_ is filled before http_
// reads it; keep that order. The video callback holds this, so the platform must stay at one
// address while videos_ lives.
NativePlatform::NativePlatform(Settings settings, SdlAudio& audio, NativePlatformOptions options)
    : settings_(std::move(settings)),
      audio_(audio),
      options_(std::move(options)),
      http_(httpLimitsFrom(settings_)),
      videos_([this](const std::string& url) { return openUrl(url); }) {
    if (!audio_.available()) debugLog("audio: no device (" + audio_.openError() + "); sounds are silent");
}

NativePlatform::~NativePlatform() {
    // Callbacks never outlive the platform.
    http_.cancelAll();
    // Queued outcomes are dropped without being called.
    due_.clear();
}

// --- sound ---------------------------------------------------------------------

void NativePlatform::registerSound(const std::string& name, std::shared_ptr<const rt::PcmSound> pcm) {
    if (!pcm) return;
    // Without a device the constructor has already logged the reason, so a line for each sound
    // would only repeat it.
    if (!audio_.registerSound(name, *pcm) && audio_.available()) debugLog("audio: cannot load sound " + name);
}

rt::SoundHandle NativePlatform::playSound(const std::string& name, double volume, bool loop) {
    // 0 is the handle returned when nothing plays. This test comes first so that a missing device
    // is not reported as a missing sound.
    if (!audio_.available()) return 0;
    if (!audio_.hasSound(name)) {
        debugLog("audio: no sound named " + name);
        return 0;
    }
    return audio_.play(name, volume, loop);
}

void NativePlatform::setSoundVolume(rt::SoundHandle h, double volume) { audio_.setVolume(h, volume); }
void NativePlatform::stopSound(rt::SoundHandle h) { audio_.stop(h); }
void NativePlatform::stopAllSounds() { audio_.stopAll(); }

// --- network -------------------------------------------------------------------

void NativePlatform::httpGet(const rt::HttpRequest& req, rt::Function<void(const rt::HttpResult&)> done) {
    http_.get(req, std::move(done));
}

std::optional<rt::XmlElement> NativePlatform::parseXml(const std::string& text) { return hosts::parseXml(text); }

void NativePlatform::decodeImage(const std::string& bytes, rt::Function<void(std::shared_ptr<const rt::Image>)> done) {
    // Decoding is done here and now; only the callback waits. On failure the image is null, and
    // the callback still runs with it, so the game learns of the failure.
    DecodedImage decoded = hosts::decodeImage(bytes);
    if (!decoded.image) debugLog("image: " + decoded.error);
    due_.push_back([done = std::move(done), image = std::move(decoded.image)] {
        if (done) done(image);
    });
}

bool NativePlatform::settleNetwork(int maxMs) {
    // A steady clock, so a change of the system time cannot stretch or cut the wait. Polling in
    // slices of 10 ms lets the loop check the deadline and stop soon after the last transfer ends.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (http_.pending() > 0 && std::chrono::steady_clock::now() < deadline) http_.poll(10);
    return http_.pending() == 0;
}

void NativePlatform::pump(int waitMs) {
    // Waits only when nothing is queued, so a ready outcome is not held up by the network. Polling
    // comes before the swap, so whatever an HTTP callback queues during it is delivered in this
    // same pump.
    http_.poll(due_.empty() ? waitMs : 0);
    std::vector<rt::Function<void()>> now;
    // The swap also keeps the loop valid: a callback that calls decodeImage grows due_, not the
    // vector being walked.
    now.swap(due_);  // outcomes that callbacks queue now wait for the next pump
    for (auto& f : now) f();
    videos_.deliver();
}

// --- system --------------------------------------------------------------------

bool NativePlatform::openUrl(const std::string& url) {
    if (!rt::isWebUrl(url)) {
        debugLog("url: refused " + traceText(url));  // its control characters never reach a terminal
        return false;
    }
    if (!options_.openBrowser) {
        debugLog("url: open " + url + " (browser disabled)");
        // Counts as opened, so the game takes the same path with the browser switched off as with
        // it on.
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        debugLog("url: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    debugLog("url: open " + url);
    return true;
}

bool NativePlatform::openWebView(const std::string& url) {
    // No web engine here: the page opens in the system browser, and no view
    // stands over the game, so BACK goes on working as without a page.
    openUrl(url);
    return false;
}

void NativePlatform::closeWebView() {}

std::unique_ptr<rt::VideoPlayer> NativePlatform::createVideoPlayer(const std::string& videoId,
                                                                   rt::Function<void(rt::VideoEvent, int)> onEvent) {
    return videos_.create(videoId, std::move(onEvent));
}

void NativePlatform::keepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void NativePlatform::setPointerVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void NativePlatform::exitApp() {
    debugLog("exit requested");
    // Only sets a flag; the main loop reads it after pump(), so callbacks still waiting in that
    // pump run first.
    exitRequested_ = true;
}

void NativePlatform::debugLog(const std::string& line) {
    if (options_.log)
        options_.log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::string NativePlatform::setting(const std::string& key, const std::string& fallback) const {
    return settings_.get(key, fallback);
}

}  // namespace hosts
