// The local catalogue server seen through the hosts' own client, parser and
// decoder: what the game gets when it runs against it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "hosts/common/http_client.h"
#include "hosts/common/image_decoder.h"
#include "hosts/common/xml_adapter.h"
#include "hosts_common/catalogue_server_process.h"

namespace {

// The suite shares one server process, while each test gets a client of its own. fetch() turns the
// client's callback style into a blocking call by polling until the callback has stored a result.
class CatalogueServerTest : public ::testing::Test {
protected:
    // A failed start does not throw: port() then stays 0, which is why each test asserts on the
    // port before it fetches anything.
    static void SetUpTestSuite() { server_ = new CatalogueServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    rt::HttpResult fetch(const std::string& url) {
        std::optional<rt::HttpResult> result;
        client_.get({url, 10000, 1 << 20}, [&](const rt::HttpResult& r) { result = r; });
        // The wait is longer than the request's own 10000 ms limit, so the client's time-out
        // normally ends the loop before this deadline does.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!result && std::chrono::steady_clock::now() < deadline) client_.poll(50);
        return result.value_or(rt::HttpResult{});
    }

    // An absent child and an empty one both come back as an empty string, so callers need no null
    // check; for a number, atoi() then gives 0 and the test for a positive id fails.
    static std::string field(const rt::XmlElement& entry, const char* name) {
        const rt::XmlElement* c = entry.child(name);
        return c ? c->text : std::string();
    }

    static CatalogueServer* server_;
    hosts::HttpClient client_;
};

CatalogueServer* CatalogueServerTest::server_ = nullptr;

TEST_F(CatalogueServerTest, ProbeSucceeds) {
    ASSERT_GT(server_->port(), 0) << "the server did not start";
    rt::HttpResult r = fetch(server_->url("/amfphp/gateway.php"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
}

TEST_F(CatalogueServerTest, FeedParsesAndItsIconsDecode) {
    ASSERT_GT(server_->port(), 0) << "the server did not start";
    rt::HttpResult r = fetch(server_->url("/admin/new_xmlview.php"));
    ASSERT_TRUE(r.ok) << r.error;
    auto feed = hosts::parseXml(r.body);
    ASSERT_TRUE(feed.has_value());

    const char* categories[] = {"Escape_Game", "Dress_up_Game", "Kissing_Game", "Hidden_Objects"};
    std::size_t counts[4] = {};
    // These point into feed's own elements, so feed must stay alive and unchanged until the icons
    // have been fetched below.
    const rt::XmlElement* firstEntry[4] = {};
    for (const rt::XmlElement& category : feed->children)
        for (int i = 0; i < 4; ++i)
            if (category.name == categories[i])
                for (const rt::XmlElement& entry : category.children)
                    if (entry.name == "data") {
                        if (!firstEntry[i]) firstEntry[i] = &entry;
                        ++counts[i];
                        EXPECT_FALSE(field(entry, "game_name").empty());
                        EXPECT_GT(std::atoi(field(entry, "id").c_str()), 0);
                    }
    // Index 2 is Kissing_Game, the one category whose size is checked exactly; the others only
    // count towards the total.
    EXPECT_EQ(counts[2], 3u) << "the short category";
    EXPECT_GE(counts[0] + counts[1] + counts[2] + counts[3], 24u);

    for (int i = 0; i < 4; ++i) {
        // This has to be an ASSERT, because the next lines dereference the pointer.
        ASSERT_NE(firstEntry[i], nullptr) << categories[i];
        rt::HttpResult icon = fetch(field(*firstEntry[i], "icon"));
        ASSERT_TRUE(icon.ok) << icon.error;
        hosts::DecodedImage decoded = hosts::decodeImage(icon.body);
        ASSERT_TRUE(decoded.image) << decoded.error;
        EXPECT_EQ(decoded.image->width, 100);
        EXPECT_EQ(decoded.image->height, 100);
        // Opaque tile in the middle, transparent rounded corner.
        EXPECT_EQ(rt::alphaOf(decoded.image->pixels[50 * 100 + 50]), 255u);
        // Pixels are stored row by row: index 50 * 100 + 50 = 5050 is row 50, column 50, and index
        // 0 is the top left corner.
        EXPECT_EQ(rt::alphaOf(decoded.image->pixels[0]), 0u);

        // The status is tested as well as ok, since a 404 also counts as a complete response.
        rt::HttpResult store = fetch(field(*firstEntry[i], "goole_play_link"));
        EXPECT_TRUE(store.ok && store.status == 200) << store.error;
    }
}

TEST_F(CatalogueServerTest, CounterAndPages) {
    ASSERT_GT(server_->port(), 0) << "the server did not start";
    struct {
        const char* path;
        int status;
    } cases[] = {
        {"/admin/?page=counter&id=101", 200},
        {"/admin/?page=counter&id=5", 400},
        {"/ourapp_mobile.html", 200},
        {"/companion.html", 200},
        {"/rate.html", 200},
        {"/no/such/page", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The 400 and 404 cases expect ok too: it says that an answer arrived, not that the page
        // exists.
        rt::HttpResult r = fetch(server_->url(c.path));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
    }
    // The count comes from the single request for id 101 in the table. As the server is shared,
    // another test that requests this counter would change it.
    EXPECT_NE(fetch(server_->url("/admin/clicks.json")).body.find("\"101\": 1"), std::string::npos);
}

}  // namespace
