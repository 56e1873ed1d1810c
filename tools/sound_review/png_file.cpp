/*
 * Encodes an RgbImage as a PNG file without compressing it. writePng() lays the pixels out as
 * filtered rows, zlibStored() wraps them as a zlib stream, and putChunk() frames each part with
 * its length and checksum. The whole file is assembled in memory first, so the disk is touched
 * once, at the end.
 */
#include "png_file.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sound_review {

namespace {

// Table-driven CRC-32 in the reflected form that PNG uses. The table is built on the first call
// and kept. Inverting on entry and on exit means an earlier result can be passed as crc to
// continue over more data.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBE32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}

// type must have at least four characters. The length counts the data alone, while the checksum
// covers type and data, hence the joined copy.
void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putBE32(out, std::uint32_t(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBE32(out, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t at = 0;
    // A do loop, so that empty input still yields one final block. A 900 by 360 image has 360 *
    // 2701 = 972360 raw bytes, which makes 14 full blocks and a last one of 54870.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The block length goes low byte first, followed by its complement; a decoder rejects the
        // block if the two disagree.
        z.push_back(std::uint8_t(n & 0xFF));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n & 0xFF));
        z.push_back(std::uint8_t((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    // Unlike the block lengths, the zlib checksum is stored high byte first.
    putBE32(z, (b << 16) | a);
    return z;
}

}  // namespace

RgbImage::RgbImage(int w, int h, std::uint32_t fill) : width(w), height(h), rgb(std::size_t(w) * std::size_t(h) * 3) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set(x, y, fill);
}

void RgbImage::set(int x, int y, std::uint32_t colour) {
    // Clipping here lets the drawing code pass coordinates beyond the edges without testing them.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    p[0] = std::uint8_t(colour >> 16);
    p[1] = std::uint8_t(colour >> 8);
    p[2] = std::uint8_t(colour);
}

bool writePng(const std::string& path, const RgbImage& image) {
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(image.height) * (std::size_t(image.width) * 3 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter: none
        const auto row = image.rgb.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(image.width) * 3);
        raw.insert(raw.end(), row, row + std::ptrdiff_t(image.width) * 3);
    }
    std::vector<std::uint8_t> header;
    putBE32(header, std::uint32_t(image.width));
    putBE32(header, std::uint32_t(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose() comes first in the test so that the file is closed even after a short write; its
    // result counts because buffered bytes may fail to reach the disk until then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace sound_review
