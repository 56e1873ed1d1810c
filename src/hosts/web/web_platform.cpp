/*
 * Gives each request an id, parks its callback under that id and passes the request to JavaScript;
 * httpDone, imageDone and videoEvent later find the callback by the id. One counter numbers
 * sounds, requests, images and videos alike. A refused request does not call back from inside the
 * call: its answer goes into deferred_, which runDeferred empties. While outcomes are held, those
 * that arrive join the same queue and so keep their order.
 */
#include "web_platform.h"

#include <cstdlib>

#include "hosts/common/xml_guard.h"
#include "image_header.h"
#include "js_imports.h"
#include "runtime/function.h"
#include "xml_wire.h"

namespace web {

namespace {

// In step with js/video.js. Stop silences the player and keeps it; release removes it.
enum VideoCall { kCue = 0, kSize = 1, kPosition = 2, kStop = 3, kRelease = 4 };

}  // namespace

// A walkthrough player in the page; it lives until destroyed or dropped.
class WebVideoPlayer : public rt::VideoPlayer {
public:
    // Keeps a reference, so the platform must outlive the player: the destructor still uses it.
    WebVideoPlayer(WebPlatform& p, int id) : platform_(p), id_(id) {}
    ~WebVideoPlayer() override {
        room_js_video_call(id_, kRelease, nullptr, 0, 0, 0);
        // With the callback gone, an event that arrives late for this id finds nothing and is
        // dropped.
        platform_.videos_.erase(id_);
    }
    void cueVideoById(const std::string& videoId) override {
        room_js_video_call(id_, kCue, videoId.data(), videoId.size(), 0, 0);
    }
    void setSize(double w, double h) override { room_js_video_call(id_, kSize, nullptr, 0, w, h); }
    void setPosition(double x, double y) override { room_js_video_call(id_, kPosition, nullptr, 0, x, y); }
    // The callback stays registered until the object itself is destroyed.
    void destroy() override { room_js_video_call(id_, kStop, nullptr, 0, 0, 0); }

private:
    WebPlatform& platform_;
    int id_;
};

// --- sound ------------------------------------------------------------------------

void WebPlatform::registerSound(const std::string& name, std::shared_ptr<const rt::PcmSound> pcm) {
    // Unusable samples are not registered, and a sound already held under the name stays.
    if (!pcm || pcm->channels < 1 || pcm->sampleRate <= 0) return;
    sounds_[name] = pcm;
    room_js_register_sound(name.data(), name.size(), pcm->samples.data(), pcm->samples.size(), pcm->channels,
                           pcm->sampleRate);
}

// Returns 0 when the name is unknown or the page declines. Ids start at 1, so 0 is never a real
// handle.
rt::SoundHandle WebPlatform::playSound(const std::string& name, double volume, bool loop) {
    if (!sounds_.count(name)) return 0;
    int handle = nextId_++;
    return room_js_play_sound(handle, name.data(), name.size(), volume, loop ? 1 : 0) ? handle : 0;
}

void WebPlatform::setSoundVolume(rt::SoundHandle h, double volume) {
    // Lets a caller pass on the 0 of a failed playSound without checking it.
    if (h > 0) room_js_set_volume(h, volume);
}
void WebPlatform::stopSound(rt::SoundHandle h) {
    if (h > 0) room_js_stop_sound(h);
}
void WebPlatform::stopAllSounds() { room_js_stop_all_sounds(); }

// --- network --------------------------------------------------------------------------

void WebPlatform::httpGet(const rt::HttpRequest& req, rt::Function<void(const rt::HttpResult&)> done) {
    // With nobody to tell the outcome, the request is not sent at all.
    if (!done) return;
    if (!rt::isWebUrl(req.url)) {
        trace("http refused " + req.url);
        deferred_.push_back([done] {
            rt::HttpResult r;
            r.error = "refused";
            done(r);
        });
        return;
    }
    int id = nextId_++;
    // Stored before the page is called, so that the callback is in place however soon the outcome
    // comes.
    http_[id] = std::move(done);
    // A negative cap asks the page to drop the body as it arrives.
    room_js_http_get(id, req.url.data(), req.url.size(), req.timeoutMs, req.discardBody ? -1.0 : double(req.maxBytes));
}

void WebPlatform::httpDone(int id, rt::HttpResult result) {
    // Queues this same call; runDeferred makes it again with the hold lifted.
    if (holdOutcomes_) {
        holdUntilSettled([this, id, result = std::move(result)]() mutable { httpDone(id, std::move(result)); });
        return;
    }
    auto it = http_.find(id);
    // An id that is unknown or already answered is ignored, so a callback runs at most once.
    if (it == http_.end()) return;
    // Taken out of the map before it runs, so the callback is free to start another request, which
    // changes the map.
    auto done = std::move(it->second);
    http_.erase(it);
    done(result);
}

std::optional<rt::XmlElement> WebPlatform::parseXml(const std::string& text) {
    // The checks every host makes, here before the text reaches the browser's parser.
    if (const char* why = hosts::xmlTextRefusal(text)) {
        trace(std::string("xml refused: ") + why);
        return std::nullopt;
    }
    std::size_t size = 0;
    std::uint8_t* wire = room_js_parse_xml(text.data(), text.size(), &size);
    if (!wire) return std::nullopt;
    auto e = decodeXmlWire(wire, size);
    // The buffer belongs to this side once returned. It is freed whether or not decoding worked,
    // and the element holds its own copies by then.
    std::free(wire);
    return e;
}

void WebPlatform::decodeImage(const std::string& bytes, rt::Function<void(std::shared_ptr<const rt::Image>)> done) {
    if (!done) return;
    std::string why;
    // Judges the bytes before the browser decodes them. A refusal reaches the caller as a null
    // image, and later, like any other outcome.
    if (!imageWithinCaps(bytes, &why)) {
        trace("image refused: " + why);
        deferred_.push_back([done] { done(nullptr); });
        return;
    }
    int id = nextId_++;
    images_[id] = std::move(done);
    room_js_decode_image(id, bytes.data(), bytes.size());
}

void WebPlatform::imageDone(int id, std::shared_ptr<const rt::Image> image) {
    if (holdOutcomes_) {
        holdUntilSettled([this, id, image = std::move(image)]() mutable { imageDone(id, std::move(image)); });
        return;
    }
    auto it = images_.find(id);
    if (it == images_.end()) return;
    auto done = std::move(it->second);
    images_.erase(it);
    done(std::move(image));
}

// --- system ------------------------------------------------------------------------------

bool WebPlatform::openUrl(const std::string& url) {
    if (!rt::isWebUrl(url)) {
        trace("openUrl refused " + url);
        return false;
    }
    trace("openUrl " + url);
    room_js_open_url(url.data(), url.size());
    return true;
}

bool WebPlatform::openWebView(const std::string& url) {
    if (!rt::isWebUrl(url)) {
        trace("webView refused " + url);
        return false;
    }
    trace("webView open " + url);
    webView_ = true;
    room_js_open_web_view(url.data(), url.size());
    return true;
}

void WebPlatform::closeWebView() {
    // Only an open view is closed, so a repeated close neither traces nor calls the page.
    if (!webView_) return;
    webView_ = false;
    trace("webView close");
    room_js_close_web_view();
}

std::unique_ptr<rt::VideoPlayer> WebPlatform::createVideoPlayer(const std::string& videoId,
                                                                rt::Function<void(rt::VideoEvent, int)> onEvent) {
    int id = nextId_++;
    // May be an empty function; videoEvent checks for that before calling.
    videos_[id] = std::move(onEvent);
    room_js_video_create(id, videoId.data(), videoId.size());
    return std::make_unique<WebVideoPlayer>(*this, id);
}

void WebPlatform::videoEvent(int id, rt::VideoEvent e, int data) {
    if (holdOutcomes_) {
        holdUntilSettled([this, id, e, data] { videoEvent(id, e, data); });
        return;
    }
    auto it = videos_.find(id);
    // The entry stays, unlike that of a request, because one player reports many events.
    if (it != videos_.end() && it->second) it->second(e, data);
}

void WebPlatform::keepAwake(bool on) { room_js_keep_awake(on ? 1 : 0); }

void WebPlatform::exitApp() {
    trace("exit");
    room_js_exit();
}

void WebPlatform::debugLog(const std::string& line) { room_js_log(line.data(), line.size()); }

std::string WebPlatform::setting(const std::string& key, const std::string& fallback) const {
    return settings_.get(key, fallback);
}

void WebPlatform::holdUntilSettled(rt::Function<void()> deliver) {
    // Run later by runDeferred, with the hold off so that it goes in then.
    deferred_.push_back([this, deliver = std::move(deliver)]() mutable {
        // Lifted for this one delivery. Otherwise the outcome would queue itself again and the
        // loop in runDeferred would never end.
        holdOutcomes_ = false;
        deliver();
        holdOutcomes_ = true;
    });
}

// Takes the queue away before running it, since a callback may add to it and would disturb the
// iteration. What is added meanwhile runs in the next round, before this returns.
void WebPlatform::runDeferred() {
    while (!deferred_.empty()) {
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& f : batch) f();
    }
}

}  // namespace web
