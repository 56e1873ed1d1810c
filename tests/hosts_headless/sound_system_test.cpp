// Sound, URL, web view and system calls of the headless platform.
#include <memory>

#include "hosts/common/trace_text.h"
#include "platform_fixture.h"

namespace headless_test {
namespace {

// At 1000 frames a second one frame lasts 1 ms, so the length in ms is the frame count. Two
// channels double the samples: 250 ms gives 500.
std::shared_ptr<rt::PcmSound> pcmOfMs(int ms) {
    auto pcm = std::make_shared<rt::PcmSound>();
    pcm->sampleRate = 1000;
    pcm->channels = 2;
    pcm->samples.resize(std::size_t(ms) * 2);
    return pcm;
}

TEST_F(PlatformTest, SoundCallsAreTracedWithTheirHandles) {
    platform.registerSound("music", pcmOfMs(100));
    platform.registerSound("fix", pcmOfMs(100));
    // Handles count up from 1 in the order of the plays, and later calls name a sound by its
    // handle alone.
    EXPECT_EQ(platform.playSound("music", 0.5, true), 1);
    EXPECT_EQ(platform.playSound("fix", 1, false), 2);
    platform.setSoundVolume(1, 1.0 / 3);
    platform.stopSound(2);
    platform.stopAllSounds();
    EXPECT_EQ(take(), (Lines{"sound start music volume=0.5 loop=1 handle=1", "sound start fix volume=1 loop=0 handle=2",
                             "sound volume 1 0.333", "sound stop 2", "sound stopall"}));
    EXPECT_TRUE(platform.sounds().empty());
}

TEST_F(PlatformTest, UnregisteredSoundTracesHandleZeroAndADebugLine) {
    // Handle 0 means that nothing is playing. The start line is still traced, so the trace shows
    // what the game asked for, and the debug line after it names the missing sound.
    EXPECT_EQ(platform.playSound("nosuch", 0.25, false), 0);
    Lines got = take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "sound start nosuch volume=0.25 loop=0 handle=0");
    EXPECT_EQ(got[1].rfind("debug ", 0), 0u);
    EXPECT_NE(got[1].find("nosuch"), std::string::npos);
    EXPECT_TRUE(platform.sounds().empty());
}

TEST_F(PlatformTest, OneShotSoundsEndAfterTheirLengthLoopsDoNot) {
    platform.registerSound("click", pcmOfMs(250));
    // The clock is moved before the sounds start, to show that a length counts from the start of
    // play: 1000 + 250 = 1250, so at 1249 the sound is still there.
    platform.pump(1000);
    auto once = platform.playSound("click", 1, false);
    auto loop = platform.playSound("click", 1, true);
    platform.pump(1249);
    EXPECT_EQ(platform.sounds().count(once), 1u);
    platform.pump(1250);
    EXPECT_EQ(platform.sounds().count(once), 0u);
    // By now the loop has run for 99 seconds, far past its 250 ms, and its handle must still
    // accept a new volume.
    platform.pump(100000);
    ASSERT_EQ(platform.sounds().count(loop), 1u);
    platform.setSoundVolume(loop, 0.2);
    EXPECT_EQ(platform.sounds().at(loop).volume, 0.2);
}

struct NumberCase {
    double value;
    const char* text;
};

class TraceNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TraceNumberTest, AtMostThreeDecimalsWithoutTrailingZeros) {
    EXPECT_EQ(hosts::traceNumber(GetParam().value), GetParam().text);
}

// The rows pin the edges of the rounding: 0.6666666 is rounded up and not cut off, 100 keeps its
// zeros because they are not decimals, and -0.0001 rounds to zero and must lose its minus sign.
INSTANTIATE_TEST_SUITE_P(Trace, TraceNumberTest,
                         ::testing::Values(NumberCase{0.5, "0.5"}, NumberCase{1, "1"}, NumberCase{0, "0"},
                                           NumberCase{100, "100"}, NumberCase{0.3333333, "0.333"},
                                           NumberCase{0.6666666, "0.667"}, NumberCase{12.25, "12.25"},
                                           NumberCase{-0.0001, "0"}, NumberCase{-1.5, "-1.5"}));

// A trace is compared line by line, so a raw newline inside a text would pass for a second entry.
// Characters with a short escape use it, and others are written as hexadecimal, so that byte 1
// becomes the four characters \x01.
TEST(TraceText, ControlCharactersCannotSplitALine) {
    EXPECT_EQ(hosts::traceText("a\nb\tc\x01"), "a\\nb\\tc\\x01");
    EXPECT_EQ(hosts::traceText("plain text"), "plain text");
}

struct UrlCase {
    const char* url;
    bool opens;
};

// PlatformTest is already a gtest fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UrlTest : public PlatformTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(UrlTest, OnlyWebUrlsOpen) {
    const std::string url = GetParam().url;
    const bool opens = GetParam().opens;
    EXPECT_EQ(platform.openUrl(url), opens);
    EXPECT_EQ(platform.openWebView(url), opens);
    EXPECT_EQ(platform.webViewOpen(), opens);
    // Refused URLs are traced as well, so the text is escaped first. The row with a newline before
    // "exit" must give one line, not a line that reads like the app's own "exit".
    std::string safe = hosts::traceText(url);
    Lines expected = opens ? Lines{"url open " + safe, "webview open " + safe}
                           : Lines{"url refused " + safe, "webview refused " + safe};
    EXPECT_EQ(take(), expected);
    // Both calls ran, yet the count is 1: a page shown in the web view is not counted among the
    // opened URLs.
    EXPECT_EQ(platform.openedUrls().size(), opens ? 1u : 0u);
}

// The scheme is matched without regard to case. A web scheme alone is not enough, as the rows with
// a space or a newline in the address are refused too.
INSTANTIATE_TEST_SUITE_P(Urls, UrlTest,
                         ::testing::Values(UrlCase{"http://127.0.0.1:8765/ourapp_mobile.html", true},
                                           UrlCase{"HTTPS://store.example/app?id=3", true},
                                           UrlCase{"javascript:alert(1)", false}, UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"ftp://example.test/", false},
                                           UrlCase{"http://example.test/a b", false},
                                           UrlCase{"http://example.test/\nexit", false}, UrlCase{"", false}));

TEST_F(PlatformTest, WebViewClosesAndSystemCallsAreTraced) {
    platform.openWebView("http://127.0.0.1:8765/ourapp_mobile.html");
    platform.closeWebView();
    platform.keepAwake(true);
    platform.keepAwake(false);
    platform.debugLog("success");
    EXPECT_FALSE(platform.exited());
    // Leaving is just recorded by the headless platform; the process goes on, and the calls below
    // still answer.
    platform.exitApp();
    EXPECT_TRUE(platform.exited());
    EXPECT_FALSE(platform.webViewOpen());
    EXPECT_FALSE(platform.keptAwake());
    EXPECT_EQ(take(), (Lines{"webview open http://127.0.0.1:8765/ourapp_mobile.html", "webview close", "keepawake on",
                             "keepawake off", "debug success", "exit"}));
}

// A setting is looked up in three steps: the value that was set, then the built-in default, then
// the fallback given by the caller.
TEST(PlatformSettings, SettingsAnswerWithTheirFallbackForUnknownKeys) {
    hosts::Settings s;
    s.set("moreAppsUrl", "http://example.test/more");
    hosts::HeadlessPlatform p(nullptr, s);
    EXPECT_EQ(p.setting("moreAppsUrl"), "http://example.test/more");
    EXPECT_EQ(p.setting("catalogueHost"), "http://127.0.0.1:8765");
    EXPECT_EQ(p.setting("noSuchKey", "fallback"), "fallback");
    p.playSound("x", 1, false);  // without a sink nothing is traced, and nothing breaks
}

}  // namespace
}  // namespace headless_test
