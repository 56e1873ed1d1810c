#include "image_header.h"

#include <cstdint>

namespace web {

namespace {

unsigned byteAt(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
unsigned be16(const std::string& s, std::size_t i) { return (byteAt(s, i) << 8) | byteAt(s, i + 1); }
std::uint32_t be32(const std::string& s, std::size_t i) {
    return (std::uint32_t(be16(s, i)) << 16) | be16(s, i + 2);
}

ImageHeader readPng(const std::string& b) {
    // Signature, then the IHDR chunk: length, type, width, height.
    static const char kSig[] = "\x89PNG\r\n\x1a\n";
    ImageHeader h;
    if (b.size() < 24 || b.compare(0, 8, kSig, 8) != 0 || b.compare(12, 4, "IHDR") != 0) return h;
    std::uint32_t w = be32(b, 16), hgt = be32(b, 20);
    if (w == 0 || hgt == 0 || w > 0x7fffffff || hgt > 0x7fffffff) return h;
    h.format = ImageFormat::Png;
    h.width = int(w);
    h.height = int(hgt);
    return h;
}

bool isStartOfFrame(unsigned marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

ImageHeader readJpeg(const std::string& b) {
    ImageHeader h;
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return h;
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (byteAt(b, i) != 0xFF) return h;
        unsigned marker = byteAt(b, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return h;  // end or scan before any frame header
        unsigned len = be16(b, i + 2);
        if (len < 2) return h;
        if (isStartOfFrame(marker)) {
            if (i + 9 > b.size() || len < 7) return h;
            int hgt = int(be16(b, i + 5)), w = int(be16(b, i + 7));
            if (w == 0 || hgt == 0) return h;
            h.format = ImageFormat::Jpeg;
            h.width = w;
            h.height = hgt;
            return h;
        }
        i += 2 + len;
    }
    return h;
}

}  // namespace

ImageHeader readImageHeader(const std::string& bytes) {
    ImageHeader h = readPng(bytes);
    return h.format != ImageFormat::Unknown ? h : readJpeg(bytes);
}

bool imageWithinCaps(const std::string& bytes, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (bytes.size() > kMaxImageBytes) return fail("too large");
    ImageHeader h = readImageHeader(bytes);
    if (h.format == ImageFormat::Unknown) return fail("not an image");
    if (h.width > kMaxImageSide || h.height > kMaxImageSide) return fail("too many pixels");
    return true;
}

}  // namespace web
