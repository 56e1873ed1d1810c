/*
 * Checks the image decoder against pictures encoded in memory, so no image files are needed.
 * testPixels() gives a gradient whose corners have known colours; png() and jpeg() encode it, and
 * the tests compare the decoded pixels with those colours. The refusal cases start from the same
 * encoders and then cut, pad or alter the bytes, so that each input breaks one particular rule.
 */
#include "hosts/common/image_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "stb_write.h"

namespace {

// Appends because the encoder may deliver a file in several calls; context is the string being
// built.
void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

// RGBA pixels: a diagonal gradient, with a half-transparent first pixel.
std::vector<unsigned char> testPixels(int w, int h) {
    std::vector<unsigned char> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(std::size_t(y) * w + x) * 4];
            // Red runs from 0 to 255 across the width: for w = 5 the columns get 0, 63, 127, 191
            // and 255. A width of 1 divides by 1 instead of 0.
            p[0] = (unsigned char)(x * 255 / (w > 1 ? w - 1 : 1));
            p[1] = (unsigned char)(y * 255 / (h > 1 ? h - 1 : 1));
            p[2] = 90;
            p[3] = 255;
        }
    // With alpha 128, a decoder that multiplied colour by alpha would turn this pixel's blue of 90
    // into about 45, which the exact comparison would catch.
    px[3] = 128;
    return px;
}

std::string png(int w, int h) {
    std::string out;
    auto px = testPixels(w, h);
    stbi_write_png_to_func(appendTo, &out, w, h, 4, px.data(), w * 4);
    return out;
}

std::string jpeg(int w, int h) {
    std::string out;
    auto px = testPixels(w, h);
    // JPEG has no alpha channel, so the fourth component is dropped and decoded pixels are
    // expected to be opaque.
    stbi_write_jpg_to_func(appendTo, &out, w, h, 4, px.data(), 95);
    return out;
}

// Rewrites the size in a PNG's IHDR chunk: the header then claims what the body does not hold.
std::string withClaimedSize(std::string file, std::uint32_t w, std::uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        // The signature (8 bytes), chunk length (4) and chunk type (4) come first, so the width
        // starts at byte 16 and the height at 20, both big-endian: 100000 becomes 00 01 86 A0.
        file[16 + i] = char((w >> (24 - 8 * i)) & 255);
        file[20 + i] = char((h >> (24 - 8 * i)) & 255);
    }
    return file;
}

TEST(ImageDecoder, DecodesPngToStraightArgb) {
    auto result = hosts::decodeImage(png(5, 3));
    ASSERT_TRUE(result.image) << result.error;
    const rt::Image& img = *result.image;
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 3);
    // 5 * 3 pixels, row by row: index 4 ends the first row and index 14 = 2 * 5 + 4 ends the last.
    ASSERT_EQ(img.pixels.size(), 15u);
    EXPECT_EQ(img.pixels[0], rt::argb(128, 0, 0, 90));       // alpha kept apart from the colour
    EXPECT_EQ(img.pixels[4], rt::argb(255, 255, 0, 90));     // top right
    EXPECT_EQ(img.pixels[14], rt::argb(255, 255, 255, 90));  // bottom right
    EXPECT_NE(img.id, 0u);
}

TEST(ImageDecoder, DecodesJpeg) {
    auto result = hosts::decodeImage(jpeg(32, 16));
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.image->width, 32);
    EXPECT_EQ(result.image->height, 16);
    // The source colour is red 255, green 0. JPEG is lossy, so the checks below use ranges instead
    // of exact values.
    rt::Argb corner = result.image->pixels[31];  // top right: red, no green
    EXPECT_EQ(rt::alphaOf(corner), 255u);
    EXPECT_GT(rt::redOf(corner), 200u);
    EXPECT_LT(rt::greenOf(corner), 60u);
}

TEST(ImageDecoder, SizeCapsAreInclusive) {
    // Exactly at the limit on both sides; the 1025 cases in the next test show that one pixel more
    // is refused.
    auto square = hosts::decodeImage(png(1024, 1024));
    ASSERT_TRUE(square.image) << square.error;
    EXPECT_EQ(square.image->pixels.size(), 1024u * 1024u);
}

TEST(ImageDecoder, RefusesWhatBreaksTheRules) {
    std::string ok = png(8, 8);
    // Pads a good PNG with zeros to 1048577 bytes, one more than 1 MiB. The picture itself is
    // intact, so the file's length is what breaks the rule.
    std::string padded = ok + std::string((1 << 20) + 1 - ok.size(), '\0');
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"too wide", png(1025, 4)},
        {"too tall", png(4, 1025)},
        {"header claims a huge picture", withClaimedSize(ok, 100000, 100000)},
        {"header claims zero width", withClaimedSize(ok, 0, 8)},
        {"body over 1 MiB", padded},
        {"GIF", std::string("GIF89a\x08\x00\x08\x00\x00\x00\x00;", 13)},
        {"BMP", "BM" + std::string(60, '\0')},
        {"HTML error page", "<html><body>Not Found</body></html>"},
        {"empty", ""},
        {"PNG signature only", ok.substr(0, 8)},
        {"truncated header", ok.substr(0, 20)},
        {"truncated body", ok.substr(0, ok.size() / 2)},
        {"truncated JPEG", jpeg(64, 64).substr(0, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = hosts::decodeImage(c.bytes);
        EXPECT_FALSE(result.image);
        // A refusal must also give a reason, as callers print error when there is no image.
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(ImageDecoder, FormatComesFromTheMagicBytes) {
    EXPECT_EQ(hosts::sniffImageFormat(png(2, 2)), hosts::ImageFormat::Png);
    EXPECT_EQ(hosts::sniffImageFormat(jpeg(2, 2)), hosts::ImageFormat::Jpeg);
    // Four of the PNG signature's eight bytes; a matching start is not enough to name the format.
    EXPECT_EQ(hosts::sniffImageFormat("\x89PNG"), hosts::ImageFormat::Unknown);  // cut short
    EXPECT_EQ(hosts::sniffImageFormat("\xFF\xD8"), hosts::ImageFormat::Unknown);
}

}  // namespace
