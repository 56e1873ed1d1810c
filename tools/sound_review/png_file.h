// A minimal PNG writer: 8-bit RGB, the image data in stored (uncompressed)
// deflate blocks, so it needs no compression library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_review {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row-major, 3 bytes per pixel

    RgbImage(int w, int h, std::uint32_t fill);
    void set(int x, int y, std::uint32_t colour);  // 0xRRGGBB; outside: ignored
};

bool writePng(const std::string& path, const RgbImage& image);

}  // namespace sound_review
