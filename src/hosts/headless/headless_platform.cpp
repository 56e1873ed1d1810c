/*
 * Carries out the runtime's platform calls by changing recorded state and emitting trace lines.
 * Work with an outcome is queued when the call is made: HTTP goes to the virtual queue or the real
 * client, decoded images to a list, video events to the video helper. pump() moves the one virtual
 * clock that sounds and virtual requests are timed against, then runs the waiting handlers. Those
 * handlers may call back into the platform, so the order inside pump() decides what still arrives
 * in the same round.
 */
#include "headless_platform.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "hosts/common/image_decoder.h"
#include "hosts/common/xml_adapter.h"
#include "hosts/common/trace_text.h"
#include "runtime/function.h"

namespace hosts {

namespace {

// Samples are counted across all channels, so they are divided by the channel count first: 44100
// samples in 2 channels at 22050 per second give 1000 ms. A missing sound or unusable format
// counts as 0 ms, so a one-shot ends at the next pump.
double soundLengthMs(const rt::PcmSound* pcm) {
    if (!pcm || pcm->sampleRate <= 0 || pcm->channels <= 0) return 0;
    return 1000.0 * double(pcm->samples.size() / std::size_t(pcm->channels)) / pcm->sampleRate;
}

// HttpLimits' own defaults serve as the fallbacks, so a setting that is absent leaves its limit as
// it was.
HttpLimits hostLimits(const Settings& s) {
    HttpLimits l;
    l.connectTimeoutMs = long(s.number("httpConnectTimeoutMs", double(l.connectTimeoutMs)));
    l.totalTimeoutMs = long(s.number("httpTimeoutMs", double(l.totalTimeoutMs)));
    l.maxBytes = std::size_t(s.number("httpMaxBytes", double(l.maxBytes)));
    return l;
}

}  // namespace

// The video trace captures this, so the platform must stay at one address; the header deletes
// copying.
HeadlessPlatform::HeadlessPlatform(TraceSink sink, Settings settings)
    : sink_(std::move(sink)), settings_(std::move(settings)), video_([this](const std::string& l) { emit(l); }) {}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::emit(const std::string& line) const {
    if (sink_) sink_(line);
}

// --- sound --------------------------------------------------------------------------

void HeadlessPlatform::registerSound(const std::string& name, std::shared_ptr<const rt::PcmSound> pcm) {
    soundBank_[name] = std::move(pcm);
}

// All the names share one buffer. Half a second makes 11025 zero samples.
void HeadlessPlatform::registerSilence(const std::vector<std::string>& names, double seconds) {
    auto pcm = std::make_shared<rt::PcmSound>();
    pcm->sampleRate = 22050;
    pcm->samples.assign(size_t(seconds * pcm->sampleRate), 0);
    for (const std::string& name : names) registerSound(name, pcm);
}

rt::SoundHandle HeadlessPlatform::playSound(const std::string& name, double volume, bool loop) {
    auto it = soundBank_.find(name);
    // An unknown name uses up no handle. Handle 0 therefore means that nothing plays, and started
    // sounds count from 1; the attempt is still traced, with handle=0.
    rt::SoundHandle h = it == soundBank_.end() ? 0 : nextHandle_++;
    emit("sound start " + traceText(name) + " volume=" + traceNumber(volume) + " loop=" + (loop ? "1" : "0") +
         " handle=" + std::to_string(h));
    if (h == 0) {
        debugLog("no sound registered as " + name);
        return 0;
    }
    // A loop gets an infinite end, so pump() never drops it. A 500 ms sound started at 1000 gets
    // 1500 and goes at the first pump that reaches 1500.
    double ends = loop ? std::numeric_limits<double>::infinity() : nowMs_ + soundLengthMs(it->second.get());
    sounds_[h] = {name, volume, loop, ends};
    return h;
}

void HeadlessPlatform::setSoundVolume(rt::SoundHandle h, double volume) {
    emit("sound volume " + std::to_string(h) + " " + traceNumber(volume));
    // The sound may already have ended or been stopped; its handle is then ignored, though the
    // call has been traced.
    auto it = sounds_.find(h);
    if (it != sounds_.end()) it->second.volume = volume;
}

void HeadlessPlatform::stopSound(rt::SoundHandle h) {
    emit("sound stop " + std::to_string(h));
    sounds_.erase(h);
}

void HeadlessPlatform::stopAllSounds() {
    emit("sound stopall");
    sounds_.clear();
}

// --- network ------------------------------------------------------------------------

rt::HttpRequest HeadlessPlatform::withHostLimits(const rt::HttpRequest& req) const {
    // The host's limits bound every request; a request can only tighten them.
    HttpLimits limits = hostLimits(settings_);
    rt::HttpRequest r = req;
    double hostTimeout = double(limits.totalTimeoutMs);
    // A time-out of 0 or less means the request sets none and takes the host's. With a host limit
    // of 20000, a request for 5000 keeps 5000, while 0 and 60000 both become 20000.
    r.timeoutMs = r.timeoutMs > 0 ? std::min(r.timeoutMs, hostTimeout) : hostTimeout;
    r.maxBytes = std::min(r.maxBytes, limits.maxBytes);
    return r;
}

void HeadlessPlatform::traceHttpOutcome(const std::string& url, const rt::HttpResult& r) const {
    if (r.ok)
        emit("http done " + traceText(url) + " status=" + std::to_string(r.status) +
             " bytes=" + std::to_string(r.body.size()));
    else
        emit("http fail " + traceText(url) + " " + traceText(r.error));
}

void HeadlessPlatform::httpGet(const rt::HttpRequest& req, rt::Function<void(const rt::HttpResult&)> done) {
    emit("http get " + traceText(req.url));
    rt::HttpRequest bounded = withHostLimits(req);
    if (network_) {
        // The real client's handler is wrapped so that the outcome is traced before the game sees
        // it. The URL is copied because the handler runs after req may be gone. Virtual requests
        // need no wrapper, since pump() traces them.
        network_->get(bounded, [this, url = req.url, done = std::move(done)](const rt::HttpResult& r) {
            traceHttpOutcome(url, r);
            if (done) done(r);
        });
        return;
    }
    http_.submit(bounded, std::move(done), nowMs_);
}

void HeadlessPlatform::useRealNetwork() {
    // A second call keeps the existing client and its transfers. The limits are read here once, so
    // the client keeps those it was built with.
    if (!network_) network_ = std::make_unique<HttpClient>(hostLimits(settings_));
}

bool HeadlessPlatform::settleRealNetwork(int maxMs) {
    if (!network_) return true;
    // This waits on the machine's steady clock and leaves the virtual clock alone. Requests that
    // handlers start meanwhile count as pending too, and share the same deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (network_->pending() > 0 && std::chrono::steady_clock::now() < deadline) network_->poll(10);
    return network_->pending() == 0;
}

// Requests made before useRealNetwork() stay in the virtual queue, so both counts are needed.
std::size_t HeadlessPlatform::pendingHttp() const { return http_.pending() + (network_ ? network_->pending() : 0); }

// The hosts:: qualifier matters: without it the name would find this member and call itself for
// ever.
std::optional<rt::XmlElement> HeadlessPlatform::parseXml(const std::string& text) { return hosts::parseXml(text); }

void HeadlessPlatform::decodeImage(const std::string& bytes,
                                   rt::Function<void(std::shared_ptr<const rt::Image>)> done) {
    // Decoding happens at once, and only the handler waits for pump(). A failed decode is queued
    // as well, so the handler still runs, with a null image.
    DecodedImage decoded = hosts::decodeImage(bytes);
    if (!decoded.image) debugLog("image not decoded: " + decoded.error);
    images_.push_back({std::move(decoded.image), std::move(done)});
}

// --- system -------------------------------------------------------------------------

bool HeadlessPlatform::openUrl(const std::string& url) {
    if (!rt::isWebUrl(url)) {
        emit("url refused " + traceText(url));
        return false;
    }
    emit("url open " + traceText(url));
    openedUrls_.push_back(url);
    return true;
}

bool HeadlessPlatform::openWebView(const std::string& url) {
    // A refusal leaves the state alone, so a view that is already open keeps its URL.
    if (!rt::isWebUrl(url)) {
        emit("webview refused " + traceText(url));
        return false;
    }
    emit("webview open " + traceText(url));
    webViewOpen_ = true;
    webViewUrl_ = url;
    return true;
}

void HeadlessPlatform::closeWebView() {
    emit("webview close");
    webViewOpen_ = false;
    webViewUrl_.clear();
}

std::unique_ptr<rt::VideoPlayer> HeadlessPlatform::createVideoPlayer(const std::string& videoId,
                                                                     rt::Function<void(rt::VideoEvent, int)> onEvent) {
    return video_.create(videoId, std::move(onEvent));
}

void HeadlessPlatform::keepAwake(bool on) {
    emit(on ? "keepawake on" : "keepawake off");
    keptAwake_ = on;
}

void HeadlessPlatform::exitApp() {
    // Only a flag is set: control returns to the caller, and whoever drives the platform has to
    // look at exited().
    emit("exit");
    exited_ = true;
}

void HeadlessPlatform::debugLog(const std::string& line) { emit("debug " + traceText(line)); }

std::string HeadlessPlatform::setting(const std::string& key, const std::string& fallback) const {
    return settings_.get(key, fallback);
}

// --- the clock ----------------------------------------------------------------------

void HeadlessPlatform::pump(double nowMs) {
    // The clock never runs backwards: pump(900) after pump(1000) leaves it at 1000.
    nowMs_ = std::max(nowMs_, nowMs);
    for (auto it = sounds_.begin(); it != sounds_.end();)
        it = it->second.endsAtMs <= nowMs_ ? sounds_.erase(it) : std::next(it);

    for (auto& o : http_.takeDue(nowMs_)) {
        traceHttpOutcome(o.url, o.result);
        if (o.done) o.done(o.result);
    }
    // Network handlers run before the image list is taken below, so an image they decode is handed
    // out in this same pump.
    if (network_) network_->poll(0);

    // The list is moved out first because a handler may decode another image, which would grow the
    // vector being walked. Such an image waits for the next pump.
    auto images = std::move(images_);
    images_.clear();
    for (auto& p : images)
        if (p.done) p.done(p.image);

    // Video comes last, so a player made by one of the handlers above can report Ready in this
    // pump.
    video_.deliver();
}

}  // namespace hosts
