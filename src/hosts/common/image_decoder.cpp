/*
 * Turns PNG or JPEG bytes into a runtime image, settling as much as it can before any pixels are
 * allocated. decodeImage checks the byte cap, the leading magic bytes, a PNG's chunks and the
 * header's size in that order, and only then runs the full stb_image decode. Each refusal leaves
 * through failure() with a null image and a reason, so the pointer alone tells the outcomes apart.
 */
#include "image_decoder.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "stb_image_config.h"

namespace hosts {

namespace {

DecodedImage failure(std::string why) { return DecodedImage{nullptr, std::move(why)}; }

bool startsWith(const std::string& bytes, const unsigned char* magic, std::size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Does no bounds check: the caller must know that four bytes exist from `at`. The casts through
// unsigned char keep a byte such as 0x89 from being sign-extended over the higher bits.
std::uint32_t bigEndian32(const std::string& b, std::size_t at) {
    return std::uint32_t(static_cast<unsigned char>(b[at])) << 24 |
           std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 8 | std::uint32_t(static_cast<unsigned char>(b[at + 3]));
}

std::uint32_t crc32(const char* data, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Every chunk of a PNG lies within the file and has the right CRC, up to
// an IEND chunk. stb_image reads no CRC; the browsers' decoder refuses a
// file that fails them (a patched header, say), and so do we.
bool pngChunksIntact(const std::string& b) {
    // Starts past the 8-byte signature. The caller has already matched it, so the unsigned
    // subtraction below cannot wrap; 12 is the length, type and CRC of a chunk without data.
    std::size_t at = 8;
    while (b.size() - at >= 12) {
        std::uint32_t length = bigEndian32(b, at);
        // Subtracting from the size, rather than adding to `at`, keeps a huge length from wrapping
        // where size_t has 32 bits.
        if (length > b.size() - at - 12) return false;
        // The CRC covers type and data but not the length. An IEND with length 0 has its 4 type
        // bytes summed, its CRC read at `at + 8`, and `at` moved on by 12.
        if (crc32(b.data() + at + 4, std::size_t(length) + 4) != bigEndian32(b, at + 8 + length)) return false;
        bool end = b.compare(at + 4, 4, "IEND") == 0;
        at += 12 + std::size_t(length);
        if (end) return true;
    }
    return false;
}

}  // namespace

ImageFormat sniffImageFormat(const std::string& bytes) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
    if (startsWith(bytes, kPng, sizeof kPng)) return ImageFormat::Png;
    if (startsWith(bytes, kJpeg, sizeof kJpeg)) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

DecodedImage decodeImage(const std::string& bytes, const ImageLimits& limits) {
    if (bytes.size() > limits.maxBytes) return failure("body over the size cap");
    ImageFormat format = sniffImageFormat(bytes);
    if (format == ImageFormat::Unknown) return failure("not a PNG or JPEG");
    if (format == ImageFormat::Png && !pngChunksIntact(bytes)) return failure("PNG chunks cut short or corrupt");

    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes its length as an int, so a caller's maxBytes has to stay within int's range.
    int length = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return failure("unreadable image header");
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) return failure("image over the pixel cap");

    int dw = 0, dh = 0;
    // The 4 asks for RGBA whatever the file holds, which the copy below relies on; `channels`
    // receives the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(data, length, &dw, &dh, &channels, 4);
    if (!rgba) return failure(std::string("decode failed: ") + stbi_failure_reason());
    // The caps were checked against w and h, and the copy loop reads w * h pixels, so the buffer
    // must have exactly that size.
    if (dw != w || dh != h) {
        stbi_image_free(rgba);
        return failure("decoded size differs from the header");
    }

    auto image = std::make_shared<rt::Image>();
    image->width = w;
    image->height = h;
    image->id = rt::Image::nextId();
    image->pixels.resize(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        image->pixels[i] = rt::argb(p[3], p[0], p[1], p[2]);
    }
    stbi_image_free(rgba);
    return DecodedImage{std::move(image), {}};
}

}  // namespace hosts
