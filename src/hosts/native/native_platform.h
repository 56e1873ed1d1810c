// The platform services of the desktop (and SDL phone) build: SDL_mixer
// sound, libcurl HTTP, pugixml, stb_image, SDL's URL opener and screensaver
// control, with the system browser standing in for the web view and the
// video player. Outcomes are queued and handed over by pump(), between frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hosts/common/http_client.h"
#include "hosts/common/settings.h"
#include "runtime/function.h"
#include "runtime/platform.h"
#include "sdl_audio.h"
#include "video_stand_in.h"

namespace hosts {

struct NativePlatformOptions {
    // false: URLs are written to the log instead of being opened (tests, CI).
    bool openBrowser = true;
    // Where debug lines go (stderr when empty).
    rt::Function<void(const std::string&)> log;
};

class NativePlatform : public rt::Platform {
public:
    NativePlatform(Settings settings, SdlAudio& audio, NativePlatformOptions options = {});
    ~NativePlatform() override;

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
    bool webViewOpen() const override { return false; }  // pages open in the system browser
    std::unique_ptr<rt::VideoPlayer> createVideoPlayer(const std::string& videoId,
                                                       rt::Function<void(rt::VideoEvent, int)> onEvent) override;
    void keepAwake(bool on) override;
    void setPointerVisible(bool visible) override;
    void exitApp() override;
    void debugLog(const std::string& line) override;
    std::string setting(const std::string& key, const std::string& fallback = {}) const override;

    // Between frames: moves HTTP along (waiting up to `waitMs` for it) and
    // hands every finished outcome to its callback.
    void pump(int waitMs = 0);
    // Waits up to `maxMs` of real time for every HTTP transfer under way to
    // finish, handing each outcome over as it does; returns whether none is
    // left. A replay on the game's own clock calls it before each pump, so an
    // answer falls in the frame after its request, as on the virtual network.
    bool settleNetwork(int maxMs);
    bool exitRequested() const { return exitRequested_; }
    VideoStandIns& videos() { return videos_; }
    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
    SdlAudio& audio_;
    NativePlatformOptions options_;
    HttpClient http_;
    std::vector<rt::Function<void()>> due_;  // outcomes known now, delivered by pump()
    VideoStandIns videos_;
    bool exitRequested_ = false;
};

// The host's HTTP bounds from the settings, never looser than the safe defaults allow.
HttpLimits httpLimitsFrom(const Settings& settings);

}  // namespace hosts
