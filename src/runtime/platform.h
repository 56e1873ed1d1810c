// What a host offers the game besides time and input (which it pushes into
// the Stage). Every host implements all of it; a host that lacks a service
// answers with the "unavailable" outcome and writes one debug line, never
// throws and never blocks.
//
// Minimum contract:
// - Calls return at once. Outcomes (HTTP, video events) are delivered later,
//   between frames, on the game's one thread, through the callbacks given.
// - Callbacks are never called after the Platform is destroyed.
// - URLs handed to openUrl, the web view and HTTP must pass isWebUrl (below);
//   anything else is refused (false / an error outcome), never passed on.
// - parseXml and decodeImage take bytes from servers the game does not
//   control: a host refuses (nothing / a null image) whatever is over its
//   caps or malformed, in bounded time and memory, and never reads a file or
//   address that the bytes name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "function.h"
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
    virtual void httpGet(const HttpRequest& req, rt::Function<void(const HttpResult&)> done) = 0;
    // The root element of a well-formed UTF-8 XML document, or nothing. Every
    // host refuses text over 2 MiB, any DOCTYPE (so no entity but the five
    // predefined ones and character references), and nesting over 128 deep.
    virtual std::optional<XmlElement> parseXml(const std::string& text) = 0;
    // Decodes PNG or JPEG of at most 1024 x 1024 pixels from at most 1 MiB.
    virtual void decodeImage(const std::string& bytes,
                             rt::Function<void(std::shared_ptr<const Image>)> done) = 0;

    // --- system -------------------------------------------------------------------
    virtual bool openUrl(const std::string& url) = 0;
    // Shows a page over the whole stage; returns whether one now stands there
    // (false for a refused address, or where the page goes to another app).
    virtual bool openWebView(const std::string& url) = 0;
    virtual void closeWebView() = 0;
    virtual bool webViewOpen() const = 0;
    // A player for the walkthrough panel; events arrive through `onEvent`.
    virtual std::unique_ptr<VideoPlayer> createVideoPlayer(const std::string& videoId,
                                                           rt::Function<void(VideoEvent, int)> onEvent) = 0;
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

// Longest URL a host opens or fetches; the catalogue's store addresses are far shorter.
inline constexpr std::size_t kMaxWebUrlBytes = 2048;

// The one rule for every address a host opens, shows or fetches (openUrl,
// openWebView, httpGet). Accepted: "http://" or "https://" (any case) at the
// very start, then a host (a name, an IPv4 address or a bracketed IPv6
// address) with an optional port (0 to 65535), then an optional path, query or
// fragment; at most kMaxWebUrlBytes. Refused: every other scheme
// (javascript:, file:, data:, intent:, ...), a missing host ("http://",
// "https:///x"), a user name before the host, and any space, control
// character (0x00-0x1F, 0x7F) or backslash anywhere, leading ones included.
bool isWebUrl(const std::string& url);

}  // namespace rt
