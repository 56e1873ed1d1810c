/*
 * The platform's calls are made as the game would make them, and the results are read from
 * collected log lines, callbacks and the audio mixer. Image decodes, HTTP results and the video
 * player's ready event are held back until pump(), so those tests make a request, check that
 * nothing has come yet, and then pump. Opening an address only writes a log line here, and that
 * line is the evidence that it was accepted or refused.
 */
#include "hosts/native/native_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The platform over SDL's dummy audio, with the browser switched off and the
// debug lines collected.
class NativePlatformTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is built. The variable must be in place by then,
    // because audio_ is constructed before the fixture's constructor body runs.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    NativePlatformTest() {
        hosts::NativePlatformOptions o;
        o.openBrowser = false;
        o.log = [this](const std::string& line) { log_.push_back(line); };
        platform_ = std::make_unique<hosts::NativePlatform>(hosts::Settings(), audio_, o);
    }

    // Compares whole lines, so a longer or shorter message with the same beginning does not count.
    bool logged(const std::string& text) const {
        for (const auto& l : log_)
            if (l == text) return true;
        return false;
    }

    // platform_ is declared last and so destroyed first, while the audio object and the log its
    // callback writes to still exist.
    hosts::SdlAudio audio_;
    std::vector<std::string> log_;
    std::unique_ptr<hosts::NativePlatform> platform_;
};

// The scheme is matched without regard to case, so HTTPS passes, and a space is enough to refuse
// an http address. Both log lines show the address as it was given.
TEST_F(NativePlatformTest, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"http://127.0.0.1:8765/companion.html", true},
        {"HTTPS://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"", false},
        {"http://two words/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log_.clear();
        EXPECT_EQ(platform_->openUrl(c.url), c.opens);
        EXPECT_TRUE(logged(std::string(c.opens ? "url: open " : "url: refused ") + c.url +
                           (c.opens ? " (browser disabled)" : "")));
    }
}

TEST_F(NativePlatformTest, AWebViewIsThePageInTheBrowserWithNoViewOverTheGame) {
    EXPECT_FALSE(platform_->openWebView("ftp://127.0.0.1/x"));
    // False means that no view was put up, not that the page failed to open: the refused ftp
    // address returns the same, and only the log tells the two apart.
    EXPECT_FALSE(platform_->openWebView("http://127.0.0.1:8765/ourapp_mobile.html"))
        << "nothing stands over the game, so BACK is the game's as before";
    EXPECT_TRUE(logged("url: open http://127.0.0.1:8765/ourapp_mobile.html (browser disabled)"));
    EXPECT_FALSE(platform_->webViewOpen());
}

TEST_F(NativePlatformTest, OutcomesArriveOnlyFromPump) {
    int decoded = 0, fetched = 0;
    // Starts as a real image, so that finding nullptr later proves the callback ran and delivered
    // the failure.
    std::shared_ptr<const rt::Image> image = std::make_shared<rt::Image>();
    platform_->decodeImage("<html>not an image</html>", [&](std::shared_ptr<const rt::Image> i) {
        ++decoded;
        image = i;
    });
    rt::HttpResult http;
    platform_->httpGet({"file:///etc/passwd", 1000, 1024}, [&](const rt::HttpResult& r) {
        ++fetched;
        http = r;
    });
    // Even a request refused at once for its scheme is not reported from inside the call, so
    // callers can rely on callbacks never running before httpGet or decodeImage returns.
    EXPECT_EQ(decoded + fetched, 0);
    platform_->pump();
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(image, nullptr);
    EXPECT_FALSE(http.ok);
    EXPECT_EQ(http.error, hosts::http_error::kRefusedScheme);
    platform_->pump();
    EXPECT_EQ(decoded + fetched, 2) << "each outcome once";
}

TEST_F(NativePlatformTest, CallbacksNeverOutliveThePlatform) {
    bool called = false;
    platform_->decodeImage("x", [&](std::shared_ptr<const rt::Image>) { called = true; });
    platform_->httpGet({"ftp://x/", 1000, 1024}, [&](const rt::HttpResult&) { called = true; });
    // Both outcomes are still pending, as nothing has been pumped. They must be dropped with the
    // platform, since a callback run later could write to variables that are gone.
    platform_.reset();
    EXPECT_FALSE(called);
}

TEST_F(NativePlatformTest, VideoStandInReportsReadyAndOpensThePageOnPlay) {
    std::vector<std::pair<rt::VideoEvent, int>> events;
    auto player = platform_->createVideoPlayer("abc_123-X", [&](rt::VideoEvent e, int d) { events.push_back({e, d}); });
    EXPECT_TRUE(events.empty()) << "ready arrives between frames";
    platform_->pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, rt::VideoEvent::Ready);
    platform_->pump();
    EXPECT_EQ(events.size(), 1u) << "ready once";

    auto& videos = platform_->videos();
    EXPECT_FALSE(videos.claimPress({100, 100})) << "no area before setSize";
    player->setPosition(75, 15);
    // The area is now x 75 to 725 and y 15 to 465. So 74 lies just outside on the left, (400, 240)
    // is the centre, and a release at x = 800 is off the right edge.
    player->setSize(650, 450);
    EXPECT_TRUE(videos.takeChanged());
    EXPECT_FALSE(videos.claimPress({74, 100}));
    ASSERT_TRUE(videos.claimPress({400, 240}));
    videos.releaseClaimed({800, 240});  // dragged off: no play
    EXPECT_EQ(events.size(), 1u);
    // The release outside used up the first claim, so playing needs a new press.
    ASSERT_TRUE(videos.claimPress({400, 240}));
    videos.releaseClaimed({410, 250});
    EXPECT_TRUE(logged("url: open https://www.youtube-nocookie.com/watch?v=abc_123-X (browser disabled)"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, rt::VideoEvent::StateChange);

    player->destroy();  // stops playback; the stand-in stays for the next opening
    // A cued id replaces the old one even after destroy(), and the area set earlier still takes
    // the press.
    player->cueVideoById("other");
    ASSERT_TRUE(videos.claimPress({400, 240}));
    videos.releaseClaimed({400, 240});
    EXPECT_TRUE(logged("url: open https://www.youtube-nocookie.com/watch?v=other (browser disabled)"));

    player.reset();
    EXPECT_FALSE(videos.claimPress({400, 240})) << "a released player takes no input";
}

TEST(VideoPageUrl, KeepsOnlyIdentifierCharacters) {
    EXPECT_EQ(hosts::videoPageUrl("dQw-4_9"), "https://www.youtube-nocookie.com/watch?v=dQw-4_9");
    // The characters & = # / and . are dropped and the letters around them close up to abcde, so
    // an id cannot add parameters or a path to the address.
    EXPECT_EQ(hosts::videoPageUrl("a&b=c#d/../e"), "https://www.youtube-nocookie.com/watch?v=abcde");
}

TEST_F(NativePlatformTest, SettingsAndExit) {
    EXPECT_EQ(platform_->setting("moreAppsUrl"), "http://127.0.0.1:8765/ourapp_mobile.html");
    EXPECT_EQ(platform_->setting("noSuchKey", "fallback"), "fallback");
    EXPECT_FALSE(platform_->exitRequested());
    // Only raises a flag for the host's loop to read; the process goes on, which is why the test
    // can check it afterwards.
    platform_->exitApp();
    EXPECT_TRUE(platform_->exitRequested());
}

TEST(HttpLimitsFrom, SettingsWithinSafeBounds) {
    struct Case {
        const char* text;
        long connectMs, totalMs;
        std::size_t maxBytes;
    } cases[] = {
        {"", 5000, 10000, 1 << 20},
        {"httpConnectTimeoutMs = 800\nhttpTimeoutMs = 3000\nhttpMaxBytes = 65536", 800, 3000, 65536},
        {"httpTimeoutMs = 99999999", 5000, 10000, 1 << 20},  // beyond two minutes: the default
        {"httpMaxBytes = 10", 5000, 10000, 1 << 20},         // too small to be meant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        hosts::Settings s = hosts::Settings::fromText(c.text, "test", &error);
        // A number out of bounds is not a parse error. It is turned down later by httpLimitsFrom,
        // which uses the default instead of the nearest bound: 99999999 gives 10000, not 120000.
        ASSERT_TRUE(error.empty()) << error;
        hosts::HttpLimits l = hosts::httpLimitsFrom(s);
        EXPECT_EQ(l.connectTimeoutMs, c.connectMs);
        EXPECT_EQ(l.totalTimeoutMs, c.totalMs);
        EXPECT_EQ(l.maxBytes, c.maxBytes);
        EXPECT_EQ(l.maxRedirects, 5);
    }
}

TEST_F(NativePlatformTest, SoundsByName) {
    auto pcm = std::make_shared<rt::PcmSound>();
    pcm->samples.assign(4410, 1000);
    platform_->registerSound("fix", pcm);
    rt::SoundHandle h = platform_->playSound("fix", 0.5, true);
    EXPECT_GT(h, 0);
    // The mixer counts volume from 0 to 128, so 0.5 becomes 64 and 1 becomes 128.
    EXPECT_EQ(audio_.mixerVolume(h), 64);
    platform_->setSoundVolume(h, 1);
    EXPECT_EQ(audio_.mixerVolume(h), 128);
    // 0 is the handle for a sound that did not start, which is why the real one above must be
    // greater than 0.
    EXPECT_EQ(platform_->playSound("nothing", 1, false), 0);
    EXPECT_TRUE(logged("audio: no sound named nothing"));
    platform_->stopAllSounds();
    EXPECT_FALSE(audio_.playing(h));
}

}  // namespace
