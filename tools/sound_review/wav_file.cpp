/*
 * Builds a complete WAV file in memory, a 44-byte header followed by the samples, and writes it in
 * one go. The put helpers append low byte first whatever the machine's own byte order.
 */
#include "wav_file.h"

#include <cstdio>
#include <vector>

namespace sound_review {

namespace {

void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& b, unsigned long v) {
    put16(b, unsigned(v & 0xFFFF));
    put16(b, unsigned((v >> 16) & 0xFFFF));
}

void putTag(std::vector<unsigned char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

bool writeWav(const std::string& path, const rt::PcmSound& pcm) {
    const unsigned long dataBytes = pcm.samples.size() * 2;
    const unsigned channels = unsigned(pcm.channels), rate = unsigned(pcm.sampleRate);
    std::vector<unsigned char> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and length: 44 - 8 = 36.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, channels);
    put32(b, rate);
    // Bytes per second, then bytes per sample frame: 44100 Hz stereo gives 176400 and 4.
    put32(b, rate * channels * 2);
    put16(b, channels * 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    // Going through uint16_t keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
    for (std::int16_t s : pcm.samples) put16(b, static_cast<unsigned>(static_cast<std::uint16_t>(s)));

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace sound_review
