// Sound through SDL_mixer: PCM registered by name, played on mixer channels,
// with a handle per playback whose volume can change while it plays.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/platform.h"

struct Mix_Chunk;

namespace hosts {

class SdlAudio {
public:
    // Opens the audio device; without one every call is a quiet no-op.
    explicit SdlAudio(int channels = 32);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool available() const { return open_; }
    const std::string& openError() const { return openError_; }

    bool registerSound(const std::string& name, const rt::PcmSound& pcm);
    bool hasSound(const std::string& name) const { return chunks_.count(name) > 0; }
    // 0 when the name is unknown, no channel is free or there is no device.
    rt::SoundHandle play(const std::string& name, double volume, bool loop);
    void setVolume(rt::SoundHandle h, double volume);
    void stop(rt::SoundHandle h);
    void stopAll();
    // Whether this playback is still sounding.
    bool playing(rt::SoundHandle h) const;
    // The mixer volume (0..128) of a playback that still sounds, else -1.
    int mixerVolume(rt::SoundHandle h) const;

private:
    int channelOf(rt::SoundHandle h) const;

    bool open_ = false;
    std::string openError_;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Which playback a channel was last given to: a handle is valid only
    // while its channel still plays and has not been handed on.
    std::vector<rt::SoundHandle> channelOwner_;
    rt::SoundHandle nextHandle_ = 1;
};

// 0..1 to SDL_mixer's 0..128, clamped.
int mixerVolumeOf(double volume);

}  // namespace hosts
