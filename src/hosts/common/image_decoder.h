// Decodes icon pictures from the network: PNG or JPEG only, and only after
// the header shows the picture fits the caps, so a hostile file costs no
// more memory than an allowed one.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/graphics.h"

namespace hosts {

struct ImageLimits {
    std::size_t maxBytes = std::size_t(1) << 20;
    int maxWidth = 1024;
    int maxHeight = 1024;
};

struct DecodedImage {
    std::shared_ptr<const rt::Image> image;  // null on failure
    std::string error;                       // why it failed
};

enum class ImageFormat { Unknown, Png, Jpeg };

// The format the first bytes announce.
ImageFormat sniffImageFormat(const std::string& bytes);

DecodedImage decodeImage(const std::string& bytes, const ImageLimits& limits = {});

}  // namespace hosts
