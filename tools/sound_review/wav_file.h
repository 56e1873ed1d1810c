// Writes 16-bit PCM as a RIFF WAVE file.
#pragma once

#include <string>

#include "runtime/platform.h"

namespace sound_review {

bool writeWav(const std::string& path, const rt::PcmSound& pcm);

}  // namespace sound_review
