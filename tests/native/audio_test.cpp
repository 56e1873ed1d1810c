/*
 * Checks the WAV bytes made from PCM, the mapping of volumes to mixer units, and playback by
 * handle on a real SdlAudio. The fixture gives each playback test its own four-channel mixer with
 * a 40 ms mono click and a 200 ms stereo loop. The click shows that a sound ends by itself, while
 * the loop stays alive long enough to be adjusted, stopped or replaced. The last test opens audio
 * with a driver name that does not exist and expects calls to fail quietly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "hosts/native/sdl_audio.h"
#include "hosts/native/wav.h"

namespace {

// Makes a 440 Hz sine with interleaved samples, the same value in each channel. The frame count is
// cut to a whole number: 30 ms at 22050 Hz gives 661 frames, not 661.5.
rt::PcmSound tone(int milliseconds, int channels = 1, int rate = 22050) {
    rt::PcmSound pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    int frames = rate * milliseconds / 1000;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(std::int16_t(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate)));
    return pcm;
}

// Each char passes through uint8_t first, because where char is signed a byte such as 0xFF would
// otherwise widen to a negative number and set the higher bits too.
std::uint32_t le32(const std::string& s, size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}
std::uint16_t le16(const std::string& s, size_t at) {
    return std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8);
}

TEST(Wav, HeaderDescribesThePcm) {
    rt::PcmSound pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 2;
    pcm.samples = {1, -1, 32767, -32768};
    std::string wav = hosts::wavFromPcm(pcm);
    // A 44-byte header plus four 16-bit samples. This is an ASSERT because the reads below index
    // up to the last of these 52 bytes.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and the size field itself: 52 - 8 = 44.
    EXPECT_EQ(le32(wav, 4), 36u + 8u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le16(wav, 20), 1u);      // PCM
    EXPECT_EQ(le16(wav, 22), 2u);      // channels
    EXPECT_EQ(le32(wav, 24), 22050u);  // rate
    // Bytes per second: a frame is 2 channels of 2 bytes, hence the 4 here and in the block size
    // below.
    EXPECT_EQ(le32(wav, 28), 22050u * 4);
    EXPECT_EQ(le16(wav, 32), 4u);
    EXPECT_EQ(le16(wav, 34), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), 8u);
    EXPECT_EQ(le16(wav, 44), 1u);
    // Negative samples are read back as unsigned two's complement, so -1 appears as 0xFFFF and
    // -32768 as 0x8000.
    EXPECT_EQ(le16(wav, 46), 0xFFFFu);
    EXPECT_EQ(le16(wav, 48), 0x7FFFu);
    EXPECT_EQ(le16(wav, 50), 0x8000u);
}

// Full volume is 128 units, so 0.5 gives 64. NaN needs its own case because it compares false with
// both bounds, and converting it to an integer is undefined.
TEST(MixerVolume, ClampsToTheMixerRange) {
    EXPECT_EQ(hosts::mixerVolumeOf(0), 0);
    EXPECT_EQ(hosts::mixerVolumeOf(0.5), 64);
    EXPECT_EQ(hosts::mixerVolumeOf(1), 128);
    EXPECT_EQ(hosts::mixerVolumeOf(7), 128);
    EXPECT_EQ(hosts::mixerVolumeOf(-1), 0);
    EXPECT_EQ(hosts::mixerVolumeOf(std::nan("")), 0);
}

// Real SDL_mixer on SDL's dummy audio device, which mixes in real time.
class SdlAudioTest : public ::testing::Test {
protected:
    // SDL picks its driver when audio is opened, so the variable has to be set before SetUp builds
    // the first SdlAudio.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        // AStaleHandleNeverControlsTheNextPlayback depends on there being exactly four channels.
        audio_ = std::make_unique<hosts::SdlAudio>(4);
        ASSERT_TRUE(audio_->available()) << audio_->openError();
        ASSERT_TRUE(audio_->registerSound("click", tone(40)));
        ASSERT_TRUE(audio_->registerSound("loop", tone(200, 2, 44100)));
    }
    void TearDown() override { audio_.reset(); }

    // Waits (generously) until the playback has ended.
    bool endsWithin(rt::SoundHandle h, int ms) {
        // Polls every 10 ms, since the end of a sound depends on the mixer's real-time progress; a
        // quick ending returns early instead of using up the whole limit.
        for (int t = 0; t < ms; t += 10) {
            if (!audio_->playing(h)) return true;
            SDL_Delay(10);
        }
        return false;
    }

    std::unique_ptr<hosts::SdlAudio> audio_;
};

TEST_F(SdlAudioTest, PlaysByNameOnceOrLooping) {
    rt::SoundHandle once = audio_->play("click", 1, false);
    rt::SoundHandle loop = audio_->play("loop", 0.5, true);
    ASSERT_GT(once, 0);
    ASSERT_GT(loop, 0);
    EXPECT_NE(once, loop);
    EXPECT_TRUE(endsWithin(once, 3000)) << "a 40 ms sound played once ends";
    SDL_Delay(500);  // more than twice the loop's length
    EXPECT_TRUE(audio_->playing(loop));
    // An unknown name yields 0, which is why the handles above must be greater than 0.
    EXPECT_EQ(audio_->play("nothing", 1, false), 0);
}

TEST_F(SdlAudioTest, VolumeChangesWhilePlaying) {
    rt::SoundHandle h = audio_->play("loop", 0.5, true);
    EXPECT_EQ(audio_->mixerVolume(h), 64);
    audio_->setVolume(h, 0.25);
    EXPECT_EQ(audio_->mixerVolume(h), 32);
    audio_->setVolume(h, 0);
    EXPECT_EQ(audio_->mixerVolume(h), 0);
    EXPECT_TRUE(audio_->playing(h)) << "silent is not stopped";
}

TEST_F(SdlAudioTest, StopOneOrAll) {
    rt::SoundHandle a = audio_->play("loop", 1, true);
    rt::SoundHandle b = audio_->play("loop", 1, true);
    audio_->stop(a);
    EXPECT_FALSE(audio_->playing(a));
    EXPECT_TRUE(audio_->playing(b));
    audio_->stopAll();
    EXPECT_FALSE(audio_->playing(b));
}

TEST_F(SdlAudioTest, AStaleHandleNeverControlsTheNextPlayback) {
    // Four channels: the fifth playback reuses the channel of a stopped one.
    std::vector<rt::SoundHandle> handles;
    for (int i = 0; i < 4; ++i) handles.push_back(audio_->play("loop", 1, true));
    EXPECT_EQ(audio_->play("loop", 1, true), 0) << "no free channel";
    audio_->stop(handles[1]);
    rt::SoundHandle next = audio_->play("loop", 0.5, true);
    // Only the channel of handles[1] was free, so this playback must be using it. If the old
    // handle still worked, the two calls below would raise the volume to 128 and stop the new
    // sound.
    ASSERT_GT(next, 0);
    audio_->setVolume(handles[1], 1);
    audio_->stop(handles[1]);
    EXPECT_TRUE(audio_->playing(next));
    EXPECT_EQ(audio_->mixerVolume(next), 64);
}

TEST_F(SdlAudioTest, RegisteringAgainReplacesTheSound) {
    rt::SoundHandle h = audio_->play("loop", 1, true);
    // Registers under the same name while the loop is still playing, so a channel is using the old
    // samples at that moment.
    ASSERT_TRUE(audio_->registerSound("loop", tone(30)));
    EXPECT_FALSE(audio_->playing(h)) << "the old sound's playback stops before it is freed";
    rt::SoundHandle again = audio_->play("loop", 1, false);
    EXPECT_TRUE(endsWithin(again, 3000)) << "the new, short sound plays";
}

TEST(SdlAudioWithoutDevice, EverythingIsQuiet) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    hosts::SdlAudio audio;
    // Restores the dummy driver as soon as the constructor has tried to open audio, so the bad
    // name does not stay in the environment for later tests in this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(audio.available());
    EXPECT_FALSE(audio.openError().empty());
    EXPECT_FALSE(audio.registerSound("click", tone(10)));
    EXPECT_EQ(audio.play("click", 1, false), 0);
    audio.stopAll();
}

}  // namespace
