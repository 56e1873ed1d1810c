/*
 * Plays registered PCM through SDL_mixer and identifies a playback by a handle instead of its
 * channel, because channels get reused. registerSound() stores a decoded chunk under a name;
 * play() starts it on a free channel and writes the new handle into channelOwner_. Later calls go
 * through channelOf(), which maps the handle back to a channel only while that playback still
 * sounds.
 */
#include "sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "wav.h"

namespace hosts {

int mixerVolumeOf(double volume) {
    if (!(volume > 0)) return 0;  // also NaN
    // 0.5 gives 64 of 128; 1.5 gives 192 and is cut to 128.
    return std::min(MIX_MAX_VOLUME, int(std::lround(volume * MIX_MAX_VOLUME)));
}

SdlAudio::SdlAudio(int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError_ = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        openError_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // Sized by what the mixer granted, not by what was asked for; 0 marks a channel not yet given
    // to a playback.
    channelOwner_.assign(std::size_t(Mix_AllocateChannels(channels)), 0);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::registerSound(const std::string& name, const rt::PcmSound& pcm) {
    if (!open_) return false;
    std::string wav = wavFromPcm(pcm);
    // The final 1 makes the mixer close the stream. The chunk holds its own converted samples, so
    // wav need only live through this call.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) return false;
    auto it = chunks_.find(name);
    if (it != chunks_.end()) {
        // A channel may still play the old chunk: stop those before freeing it.
        for (int ch = 0; ch < int(channelOwner_.size()); ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
        it->second = chunk;
    } else {
        chunks_.emplace(name, chunk);
    }
    return true;
}

rt::SoundHandle SdlAudio::play(const std::string& name, double volume, bool loop) {
    auto it = chunks_.find(name);
    if (!open_ || it == chunks_.end()) return 0;
    int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (ch < 0 || ch >= int(channelOwner_.size())) return 0;
    Mix_Volume(ch, mixerVolumeOf(volume));
    rt::SoundHandle h = nextHandle_++;
    if (nextHandle_ <= 0) nextHandle_ = 1;
    channelOwner_[std::size_t(ch)] = h;
    return h;
}

int SdlAudio::channelOf(rt::SoundHandle h) const {
    if (!open_ || h <= 0) return -1;
    // A reused channel's slot holds the newer handle, so an old one finds no match here.
    for (int ch = 0; ch < int(channelOwner_.size()); ++ch)
        if (channelOwner_[std::size_t(ch)] == h) return Mix_Playing(ch) ? ch : -1;
    return -1;
}

void SdlAudio::setVolume(rt::SoundHandle h, double volume) {
    int ch = channelOf(h);
    if (ch >= 0) Mix_Volume(ch, mixerVolumeOf(volume));
}

void SdlAudio::stop(rt::SoundHandle h) {
    int ch = channelOf(h);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudio::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

bool SdlAudio::playing(rt::SoundHandle h) const { return channelOf(h) >= 0; }

int SdlAudio::mixerVolume(rt::SoundHandle h) const {
    int ch = channelOf(h);
    return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

}  // namespace hosts
