#include "image_decoder.h"

#include <cstring>

#include "stb_image_config.h"

namespace hosts {

namespace {

DecodedImage failure(std::string why) { return DecodedImage{nullptr, std::move(why)}; }

bool startsWith(const std::string& bytes, const unsigned char* magic, std::size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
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
    if (sniffImageFormat(bytes) == ImageFormat::Unknown) return failure("not a PNG or JPEG");

    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return failure("unreadable image header");
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) return failure("image over the pixel cap");

    int dw = 0, dh = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, length, &dw, &dh, &channels, 4);
    if (!rgba) return failure(std::string("decode failed: ") + stbi_failure_reason());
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
