// A RIFF/WAVE file in memory from synthesised PCM, so SDL_mixer can load it
// and convert it to whatever format the audio device opened with.
#pragma once

#include <string>

#include "runtime/platform.h"

namespace hosts {

std::string wavFromPcm(const rt::PcmSound& pcm);

}  // namespace hosts
