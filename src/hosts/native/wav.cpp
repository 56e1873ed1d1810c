/*
 * Builds a WAV file as a byte string: a 44-byte header, then the samples, with the numbers written
 * low byte first by put16 and put32.
 */
#include "wav.h"

#include <cstdint>

namespace hosts {

namespace {

void put16(std::string& out, std::uint16_t v) {
    out += char(v & 255);
    out += char(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

}  // namespace

std::string wavFromPcm(const rt::PcmSound& pcm) {
    const std::uint32_t channels = std::uint32_t(pcm.channels > 0 ? pcm.channels : 1);
    const std::uint32_t rate = std::uint32_t(pcm.sampleRate > 0 ? pcm.sampleRate : 44100);
    const std::uint32_t dataBytes = std::uint32_t(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The size counts what follows this field: three samples give 6 data bytes, 42 here and a file
    // of 50.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);  // size of the format chunk
    put16(out, 1);   // integer PCM
    put16(out, std::uint16_t(channels));
    put32(out, rate);
    put32(out, rate * channels * 2);  // bytes per second
    // Bytes in one frame, one sample per channel: 4 for stereo.
    put16(out, std::uint16_t(channels * 2));
    put16(out, 16);  // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (std::int16_t s : pcm.samples) put16(out, std::uint16_t(s));  // little-endian whatever the CPU
    return out;
}

}  // namespace hosts
