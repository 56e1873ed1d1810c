// The headless host's platform: deterministic, on the virtual clock the host
// pumps, with no network unless asked. Every call the game makes is recorded
// and traced as one line through the sink:
//
//   sound start NAME volume=V loop=0|1 handle=H    sound volume H V
//   sound stop H    sound stopall
//   url open URL | url refused URL
//   webview open URL | webview refused URL | webview close
//   video create ID    video ready    video cue ID    video size W H    video destroy
//   http get URL    http done URL status=S bytes=N | http fail URL ERROR
//   keepawake on|off    exit    debug TEXT
//
// Numbers have at most three decimals. Outcomes (HTTP, video, decoded
// images) are delivered by pump(), between frames, never inside the call.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/http_client.h"
#include "hosts/common/settings.h"
#include "hosts/headless/headless_video.h"
#include "hosts/headless/virtual_http.h"
#include "runtime/function.h"
#include "runtime/platform.h"

namespace hosts {

class HeadlessPlatform : public rt::Platform {
public:
    using TraceSink = rt::Function<void(const std::string&)>;

    explicit HeadlessPlatform(TraceSink sink, Settings settings = Settings());
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // --- rt::Platform ---------------------------------------------------------------
    void registerSound(const std::string& name, std::shared_ptr<const rt::PcmSound> pcm) override;
    rt::SoundHandle playSound(const std::string& name, double volume, bool loop) override;
    void setSoundVolume(rt::SoundHandle h, double volume) override;
    void stopSound(rt::SoundHandle h) override;
    void stopAllSounds() override;
    void httpGet(const rt::HttpRequest& req, rt::Function<void(const rt::HttpResult&)> done) override;
    std::optional<rt::XmlElement> parseXml(const std::string& text) override;
    void decodeImage(const std::string& bytes, rt::Function<void(std::shared_ptr<const rt::Image>)> done) override;
    bool openUrl(const std::string& url) override;
    bool openWebView(const std::string& url) override;
    void closeWebView() override;
    bool webViewOpen() const override { return webViewOpen_; }
    std::unique_ptr<rt::VideoPlayer> createVideoPlayer(const std::string& videoId,
                                                       rt::Function<void(rt::VideoEvent, int)> onEvent) override;
    void keepAwake(bool on) override;
    void exitApp() override;
    void debugLog(const std::string& line) override;
    std::string setting(const std::string& key, const std::string& fallback = {}) const override;

    // --- driving it ---------------------------------------------------------------------
    // Moves the platform's clock to `nowMs` and delivers, in this order, what
    // is due by then: HTTP outcomes and time-outs, decoded images, video events.
    void pump(double nowMs);
    double now() const { return nowMs_; }

    // Where HTTP answers come from (offline by default), and how late they arrive.
    void setHttpResponder(HttpResponder responder) { http_.setResponder(std::move(responder)); }
    void setHttpLatency(double ms) { http_.setLatency(ms); }
    // Sends HTTP over the real network (libcurl) instead, polled by pump():
    // for runs against the local catalogue server. Not deterministic in time.
    void useRealNetwork();
    // Waits up to `maxMs` of real time for real-network transfers to finish,
    // delivering them; returns whether none is left.
    bool settleRealNetwork(int maxMs);
    std::size_t pendingHttp() const;

    // Registers `seconds` of silence under each name: for tests and benches
    // that play the game without synthesising its sounds.
    void registerSilence(const std::vector<std::string>& names, double seconds);
    // Every live video player gets this event at the next pump.
    void sendVideoEvent(rt::VideoEvent event, int data) { video_.queueEvent(event, data); }
    // New video players stay not ready (as offline) unless told otherwise.
    void setVideoOffline(bool offline) { video_.setReadyOnCreate(!offline); }

    // --- what it recorded ---------------------------------------------------------------
    struct Sound {
        std::string name;
        double volume;
        bool loop;
        double endsAtMs;  // one-shot sounds end after their length
    };
    // Sounds started and neither stopped nor finished.
    const std::map<rt::SoundHandle, Sound>& sounds() const { return sounds_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::string& webViewUrl() const { return webViewUrl_; }
    bool keptAwake() const { return keptAwake_; }
    bool exited() const { return exited_; }
    const HeadlessVideo& video() const { return video_; }
    const Settings& settings() const { return settings_; }

private:
    void emit(const std::string& line) const;
    void traceHttpOutcome(const std::string& url, const rt::HttpResult& r) const;
    rt::HttpRequest withHostLimits(const rt::HttpRequest& req) const;

    TraceSink sink_;
    Settings settings_;
    double nowMs_ = 0;

    std::map<std::string, std::shared_ptr<const rt::PcmSound>> soundBank_;
    std::map<rt::SoundHandle, Sound> sounds_;
    rt::SoundHandle nextHandle_ = 1;

    VirtualHttp http_;
    std::unique_ptr<HttpClient> network_;

    struct PendingImage {
        std::shared_ptr<const rt::Image> image;
        rt::Function<void(std::shared_ptr<const rt::Image>)> done;
    };
    std::vector<PendingImage> images_;

    HeadlessVideo video_;
    std::vector<std::string> openedUrls_;
    std::string webViewUrl_;
    bool webViewOpen_ = false;
    bool keptAwake_ = false;
    bool exited_ = false;
};

}  // namespace hosts
