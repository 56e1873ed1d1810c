// The Platform of the browser: every service is a call into the page, and
// every outcome comes back through the room_* exports of main.cpp, between
// frames. Requests are kept here by id until their outcome arrives.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/function.h"
#include "runtime/platform.h"
#include "settings.h"

namespace web {

class WebVideoPlayer;

class WebPlatform : public rt::Platform {
public:
    explicit WebPlatform(Settings settings) : settings_(std::move(settings)) {}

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
    bool webViewOpen() const override { return webView_; }
    std::unique_ptr<rt::VideoPlayer> createVideoPlayer(const std::string& videoId,
                                                       rt::Function<void(rt::VideoEvent, int)> onEvent) override;
    void keepAwake(bool on) override;
    void exitApp() override;
    void debugLog(const std::string& line) override;
    std::string setting(const std::string& key, const std::string& fallback = {}) const override;

    // --- outcomes from the page ---------------------------------------------------
    void httpDone(int id, rt::HttpResult result);
    void imageDone(int id, std::shared_ptr<const rt::Image> image);
    void videoEvent(int id, rt::VideoEvent e, int data);
    // Runs outcomes that were decided at once (refused requests) but must
    // arrive later; the host calls it between frames.
    void runDeferred();
    // A replay: outcomes that arrive wait for runDeferred instead of going in at once.
    void holdOutcomes(bool hold) { holdOutcomes_ = hold; }

    // Lines the host wants to see in the page's trace (tests read it).
    void setTrace(rt::Function<void(const std::string&)> t) { trace_ = std::move(t); }
    const Settings& settings() const { return settings_; }

private:
    friend class WebVideoPlayer;
    void trace(const std::string& line) const {
        if (trace_) trace_(line);
    }

    Settings settings_;
    std::map<int, rt::Function<void(const rt::HttpResult&)>> http_;
    std::map<int, rt::Function<void(std::shared_ptr<const rt::Image>)>> images_;
    std::map<int, rt::Function<void(rt::VideoEvent, int)>> videos_;
    std::map<std::string, std::shared_ptr<const rt::PcmSound>> sounds_;
    std::vector<rt::Function<void()>> deferred_;
    bool holdOutcomes_ = false;
    void holdUntilSettled(rt::Function<void()> deliver);
    int nextId_ = 1;
    bool webView_ = false;
    rt::Function<void(const std::string&)> trace_;
};

}  // namespace web
