// Reads the pixel size from a PNG or JPEG header without decoding, so that
// images over the caps are refused before the browser spends memory on them.
#pragma once

#include <cstddef>
#include <string>

namespace web {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

ImageHeader readImageHeader(const std::string& bytes);

constexpr int kMaxImageSide = 1024;
constexpr std::size_t kMaxImageBytes = 1 << 20;

// Whether an image body may be decoded: PNG or JPEG, at most kMaxImageBytes,
// with a header size of at most kMaxImageSide on each side. `why` says what failed.
bool imageWithinCaps(const std::string& bytes, std::string* why = nullptr);

}  // namespace web
