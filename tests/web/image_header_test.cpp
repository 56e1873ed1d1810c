/*
 * Builds small PNG and JPEG headers byte by byte and checks what web::readImageHeader and
 * web::imageWithinCaps make of them. The helpers nest: jpeg() joins segments, one of which wraps
 * frameHeader(), and the table of cases feeds the results to a single parameterised test. No
 * picture data is produced, because the size and the caps are decided from the header and the
 * body's length.
 */
#include "hosts/web/image_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives 29 bytes: signature, chunk length and type, then width and height with the high byte
// first. Strings holding zero bytes are built with an explicit length, as they would otherwise end
// at the first zero.
std::string png(unsigned w, unsigned h) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b += char((v >> s) & 0xff);
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

// The stored length counts its own two bytes but not the marker's two, so a payload of 20 bytes is
// written as 22.
std::string segment(unsigned marker, const std::string& payload) {
    std::string s{char(0xFF), char(marker)};
    unsigned len = unsigned(payload.size()) + 2;
    s += char(len >> 8);
    s += char(len & 0xff);
    return s + payload;
}

// Height comes before width here, the reverse of the PNG order, so tests use unequal sides to
// catch a swap.
std::string frameHeader(unsigned w, unsigned h) {
    return std::string{char(8), char(h >> 8), char(h & 0xff), char(w >> 8), char(w & 0xff), char(3)} +
           std::string(9, '\x11');
}

std::string jpeg(unsigned sofMarker, unsigned w, unsigned h) {
    return std::string("\xFF\xD8", 2) + segment(0xE0, "JFIF\0\1\1") + segment(0xC4, std::string(20, '\0')) +
           segment(sofMarker, frameHeader(w, h)) + segment(0xDA, std::string(10, '\0'));
}

// The expected size is compared only for a known format, and the reason only when the caps refuse
// the image.
struct HeaderCase {
    const char* name;
    std::string bytes;
    web::ImageFormat format;
    int width, height;
    bool withinCaps;
    const char* why;
};

class ImageHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ImageHeaderTest, ReadsSizeAndAppliesCaps) {
    const HeaderCase& c = GetParam();
    web::ImageHeader h = web::readImageHeader(c.bytes);
    EXPECT_EQ(h.format, c.format);
    if (c.format != web::ImageFormat::Unknown) {
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
    }
    std::string why;
    EXPECT_EQ(web::imageWithinCaps(c.bytes, &why), c.withinCaps);
    if (!c.withinCaps) {
        EXPECT_EQ(why, c.why);
    }
}

// The caps hold for a side, not the area: 1025x10 has far fewer pixels than 1024x1024 and is still
// refused. Cutting the PNG at 20 bytes keeps the width and loses the height. Cutting the JPEG at
// 40 ends it between the two height bytes. In the last case the header is fine and the body's
// length alone breaks the limit.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageHeaderTest,
    ::testing::Values(
        HeaderCase{"png", png(100, 50), web::ImageFormat::Png, 100, 50, true, ""},
        HeaderCase{"pngAtCap", png(1024, 1024), web::ImageFormat::Png, 1024, 1024, true, ""},
        HeaderCase{"pngTooWide", png(1025, 10), web::ImageFormat::Png, 1025, 10, false, "too many pixels"},
        HeaderCase{"pngTooTall", png(10, 4096), web::ImageFormat::Png, 10, 4096, false, "too many pixels"},
        HeaderCase{"pngZeroSize", png(0, 10), web::ImageFormat::Unknown, 0, 0, false, "not an image"},
        HeaderCase{"pngTruncated", png(10, 10).substr(0, 20), web::ImageFormat::Unknown, 0, 0, false,
                   "not an image"},
        HeaderCase{"jpegBaseline", jpeg(0xC0, 640, 480), web::ImageFormat::Jpeg, 640, 480, true, ""},
        HeaderCase{"jpegProgressive", jpeg(0xC2, 300, 200), web::ImageFormat::Jpeg, 300, 200, true, ""},
        HeaderCase{"jpegTooLarge", jpeg(0xC0, 2000, 100), web::ImageFormat::Jpeg, 2000, 100, false,
                   "too many pixels"},
        // DHT (C4) sits in the SOF range of marker numbers but holds no size: skipped, not read.
        HeaderCase{"jpegOnlyTables", std::string("\xFF\xD8", 2) + segment(0xC4, std::string(20, '\0')),
                   web::ImageFormat::Unknown, 0, 0, false, "not an image"},
        HeaderCase{"jpegScanBeforeFrame", std::string("\xFF\xD8", 2) + segment(0xDA, frameHeader(5, 5)),
                   web::ImageFormat::Unknown, 0, 0, false, "not an image"},
        HeaderCase{"jpegTruncatedFrame", jpeg(0xC0, 640, 480).substr(0, 40), web::ImageFormat::Unknown, 0, 0,
                   false, "not an image"},
        HeaderCase{"text", "<catalogue/>", web::ImageFormat::Unknown, 0, 0, false, "not an image"},
        HeaderCase{"empty", "", web::ImageFormat::Unknown, 0, 0, false, "not an image"},
        HeaderCase{"bodyOverCap", png(10, 10) + std::string(web::kMaxImageBytes, '\0'), web::ImageFormat::Png, 10,
                   10, false, "too large"}),
    [](const ::testing::TestParamInfo<HeaderCase>& i) { return std::string(i.param.name); });

TEST(ImageHeader, JpegFillBytesBeforeAMarkerAreSkipped) {
    std::string b = jpeg(0xC0, 33, 44);
    // Index 2 is just after the start marker, so four 0xFF bytes in a row now precede the first
    // segment's marker code.
    b.insert(2, "\xFF\xFF\xFF", 3);
    web::ImageHeader h = web::readImageHeader(b);
    EXPECT_EQ(h.format, web::ImageFormat::Jpeg);
    EXPECT_EQ(h.width, 33);
    EXPECT_EQ(h.height, 44);
}

// A body cut anywhere is read without reading past its end (the sanitizer build
// checks that), and gives the size only once the frame header's size is complete.
TEST(ImageHeader, EveryPrefixOfAJpegIsReadSafely) {
    std::string b = jpeg(0xC0, 64, 64);
    // Marker 2, length 2, precision 1, height 2 and width 2 make the 9 bytes needed before the
    // size is known.
    std::size_t sizeEnd = b.find("\xFF\xC0") + 9;
    for (std::size_t n = 0; n <= b.size(); ++n) {
        web::ImageHeader h = web::readImageHeader(b.substr(0, n));
        EXPECT_EQ(h.format, n >= sizeEnd ? web::ImageFormat::Jpeg : web::ImageFormat::Unknown) << n;
    }
}

}  // namespace
