// An icon as the game gets it: fetched over HTTP, then decoded under the caps.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "hosts/common/http_client.h"
#include "hosts/common/image_decoder.h"
#include "loopback_server.h"
#include "stb_write.h"

namespace {

using testing_support::Reply;

// The encoder's write callback; context is the output string. It appends, since the encoder may
// hand over its output in several pieces.
void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

std::string pngOf(int w, int h) {
    // Every byte is 200, alpha included; only the picture's size matters here.
    std::vector<unsigned char> px(std::size_t(w) * h * 4, 200);
    std::string out;
    stbi_write_png_to_func(appendTo, &out, w, h, 4, px.data(), w * 4);
    return out;
}

// The status keeps its default of 200, so even the bodies that can't be decoded arrive as good
// responses.
Reply file(std::string body, const char* type) {
    Reply r;
    r.body = std::move(body);
    r.contentType = type;
    return r;
}

TEST(IconFetch, OnlyPicturesWithinTheCapsDecode) {
    testing_support::LoopbackServer server([](const std::string& path) {
        if (path == "/icon.png") return file(pngOf(100, 100), "image/png");
        // HTML labelled as a PNG: decodeImage() is given only the body, so the content type can't
        // help it pass.
        if (path == "/page.png") return file("<html><body>Moved</body></html>", "image/png");
        // 2048 * 8 is just 16384 pixels, so it is the width alone that breaks the cap, as the
        // height does for the next path.
        if (path == "/wide.png") return file(pngOf(2048, 8), "image/png");
        if (path == "/tall.png") return file(pngOf(8, 1500), "image/png");
        return file("", "text/plain");
    });
    hosts::HttpClient client;
    struct Case {
        const char* path;
        bool decodes;
    } cases[] = {{"/icon.png", true}, {"/page.png", false}, {"/wide.png", false}, {"/tall.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<rt::HttpResult> result;
        client.get({server.url(c.path), 5000, 1 << 20}, [&](const rt::HttpResult& r) { result = r; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!result && std::chrono::steady_clock::now() < deadline) client.poll(50);
        // Each fetch must succeed, which leaves the decoder as the only place where a picture can
        // be refused.
        ASSERT_TRUE(result && result->ok);
        hosts::DecodedImage decoded = hosts::decodeImage(result->body);
        EXPECT_EQ(bool(decoded.image), c.decodes) << decoded.error;
        if (decoded.image) {
            EXPECT_EQ(decoded.image->width, 100);
        }
    }
}

}  // namespace
