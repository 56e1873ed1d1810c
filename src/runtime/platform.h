// What a host offers the game besides time and input (which it pushes into
// the Stage). Every host implements all of it; a host that lacks a service
// answers with the "unavailable" outcome and writes one debug line, never
// throws and never blocks.
//
// Minimum contract:
// - Calls return at once. Outcomes (HTTP, video events) are delivered later,
//   between frames, on the game's one thread, through the callbacks given.
// - Callbacks are never called after the Platform is destroyed.
// - URLs handed to openUrl, the web view and HTTP must be http or https;
//   anything else is refused (false / an error outcome), never passed on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics.h"
#include "xml.h"

namespace rt {

struct PcmSound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved
};

struct HttpResult {
    bool ok = false;       // a complete response arrived (any status)
    int status = 0;        // HTTP status when ok
    std::string body;      // at most the request's byte cap
    std::string error;     // why it failed, when !ok ("timeout", "too large", ...)
};

struct HttpRequest {
    std::string url;
    double timeoutMs = 5000;   // whole request
    std::size_t maxBytes = 1 << 20;
    // The body is discarded as it arrives, whatever its size: any complete
    // response succeeds (the reachability probe).
    bool discardBody = false;
};

using SoundHandle = int;  // 0: nothing plays

enum class VideoEvent : std::uint8_t { Ready, StateChange, Error };

class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    virtual void cueVideoById(const std::string& id) = 0;
    virtual void setSize(double w, double h) = 0;
    virtual void setPosition(double x, double y) = 0;
    virtual void destroy() = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- sound ------------------------------------------------------------------
    // Registers PCM under a name; play() then plays it by that name.
    virtual void registerSound(const std::string& name, std::shared_ptr<const PcmSound> pcm) = 0;
    virtual SoundHandle playSound(const std::string& name, double volume, bool loop) = 0;
    virtual void setSoundVolume(SoundHandle h, double volume) = 0;
    virtual void stopSound(SoundHandle h) = 0;
    virtual void stopAllSounds() = 0;

    // --- network ----------------------------------------------------------------
    virtual void httpGet(const HttpRequest& req, std::function<void(const HttpResult&)> done) = 0;
    virtual std::optional<XmlElement> parseXml(const std::string& text) = 0;
    // Decodes PNG or JPEG of at most 1024 x 1024 pixels from at most 1 MiB.
    virtual void decodeImage(const std::string& bytes,
                             std::function<void(std::shared_ptr<const Image>)> done) = 0;

    // --- system -------------------------------------------------------------------
    virtual bool openUrl(const std::string& url) = 0;
    // Shows a page over the whole stage; returns whether one now stands there
    // (false for a refused address, or where the page goes to another app).
    virtual bool openWebView(const std::string& url) = 0;
    virtual void closeWebView() = 0;
    virtual bool webViewOpen() const = 0;
    // A player for the walkthrough panel; events arrive through `onEvent`.
    virtual std::unique_ptr<VideoPlayer> createVideoPlayer(const std::string& videoId,
                                                           std::function<void(VideoEvent, int)> onEvent) = 0;
    virtual void keepAwake(bool on) = 0;
    // Hides or shows the system's mouse pointer where there is one; touch-only
    // hosts have nothing to hide.
    virtual void setPointerVisible(bool /*visible*/) {}
    virtual void exitApp() = 0;
    virtual void debugLog(const std::string& line) = 0;

    // --- settings -------------------------------------------------------------------
    // A setting by key, or `fallback` when the settings do not name it.
    virtual std::string setting(const std::string& key, const std::string& fallback = {}) const = 0;
};

// Whether a URL's scheme is http or https (case-insensitive); hosts refuse all others.
bool isWebUrl(const std::string& url);

}  // namespace rt
