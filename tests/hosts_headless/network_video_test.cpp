// HTTP on the virtual clock, XML, images and the video stand-in.
#include <arpa/inet.h>
#include <cairo.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "platform_fixture.h"

namespace headless_test {
namespace {

// Tests read the count beside the result, because a second delivery of the same outcome would
// leave `last` looking right.
struct Recorded {
    int calls = 0;
    rt::HttpResult last;
};

// Tests choose how the network behaves by giving the platform a responder, and issue requests
// through `get`. Time moves only when a test calls `pump`, so each time-out can be checked to the
// millisecond.
class HttpTest : public PlatformTest {
protected:
    explicit HttpTest(hosts::Settings s = hosts::Settings()) : PlatformTest(std::move(s)) {}
    // Issues a GET whose outcome is counted in `into`.
    void get(const std::string& url, Recorded& into, double timeoutMs = 5000, std::size_t maxBytes = 1 << 20) {
        rt::HttpRequest req;
        req.url = url;
        req.timeoutMs = timeoutMs;
        req.maxBytes = maxBytes;
        // The callback keeps a reference to `into` and runs in a later pump, so the Recorded has
        // to outlive that pump.
        platform.httpGet(req, [&into](const rt::HttpResult& r) {
            into.calls++;
            into.last = r;
        });
    }
    static hosts::HttpResponder answering(int status, std::string body) {
        // Status and body are captured by value, since the responder is called after `answering`
        // has returned and may serve several requests. It ignores the URL.
        return [status, body](const std::string&) {
            rt::HttpResult r;
            r.ok = true;
            r.status = status;
            r.body = body;
            return std::optional<rt::HttpResult>(r);
        };
    }
    static hosts::HttpResponder hanging() {
        // An empty optional means that no answer has come, which is not the same as a failure: the
        // request stays pending until its time-out.
        return [](const std::string&) { return std::optional<rt::HttpResult>(); };
    }
};

TEST_F(HttpTest, OfflineByDefaultAndDeliveredOnlyByPump) {
    Recorded r;
    get("http://127.0.0.1:8765/amfphp/gateway.php", r);
    EXPECT_EQ(r.calls, 0) << "an outcome never arrives inside the call";
    platform.pump(0);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.last.ok);
    EXPECT_EQ(r.last.error, "offline");
    // A second pump shows that a delivered outcome is dropped from the queue and not reported
    // again.
    platform.pump(100);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(take(), (Lines{"http get http://127.0.0.1:8765/amfphp/gateway.php",
                             "http fail http://127.0.0.1:8765/amfphp/gateway.php offline"}));
}

TEST_F(HttpTest, ResponderAnswersAreTracedWithStatusAndSize) {
    // A 404 still counts as `ok`: that field says an answer arrived, while `status` says what the
    // server thought of it. The traced size is the body length, 7 for "missing".
    platform.setHttpResponder(answering(404, "missing"));
    Recorded r;
    get("http://example.test/feed", r);
    platform.pump(0);
    EXPECT_TRUE(r.last.ok);
    EXPECT_EQ(r.last.status, 404);
    EXPECT_EQ(r.last.body, "missing");
    EXPECT_EQ(take(),
              (Lines{"http get http://example.test/feed", "http done http://example.test/feed status=404 bytes=7"}));
}

TEST_F(HttpTest, HangingRequestTimesOutOnTheVirtualClock) {
    platform.setHttpResponder(hanging());
    // The clock is moved off zero first, to show that the time-out counts from the moment of the
    // request: 100 + 5000 = 5100, so at 5099 the request is still pending.
    platform.pump(100);
    Recorded r;
    get("http://example.test/slow", r, 5000);
    platform.pump(5099);
    EXPECT_EQ(r.calls, 0);
    EXPECT_EQ(platform.pendingHttp(), 1u);
    platform.pump(5100);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.last.error, "timeout");
    // The earlier "http get" line is in the trace too, so just the last line is compared.
    EXPECT_EQ(take().back(), "http fail http://example.test/slow timeout");
    EXPECT_EQ(platform.pendingHttp(), 0u);
}

TEST_F(HttpTest, LatencyDelaysAnswersAndCanOutlastTheTimeOut) {
    platform.setHttpResponder(answering(200, "ok"));
    // Both answers would be due at 300. The limit of 200 ends `slow` before that, while `fast`,
    // with 1000 to spend, gets its answer.
    platform.setHttpLatency(300);
    Recorded fast, slow;
    get("http://example.test/a", fast, 1000);
    get("http://example.test/b", slow, 200);
    platform.pump(199);
    EXPECT_EQ(fast.calls + slow.calls, 0);
    platform.pump(200);
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(slow.last.error, "timeout");
    EXPECT_EQ(fast.calls, 0);
    platform.pump(300);
    EXPECT_EQ(fast.calls, 1);
    EXPECT_TRUE(fast.last.ok);
}

TEST_F(HttpTest, BodiesOverTheCapAndOtherSchemesFail) {
    // The body has six bytes against a cap of five. The ftp request is refused although this
    // responder would answer any URL, so the scheme is judged apart from the responder. Both
    // failures arrive through the pump like other outcomes.
    platform.setHttpResponder(answering(200, "abcdef"));
    Recorded big, ftp;
    get("http://example.test/big", big, 5000, 5);
    get("ftp://example.test/file", ftp);
    platform.pump(0);
    EXPECT_EQ(big.last.error, "too large");
    EXPECT_EQ(ftp.last.error, "refused scheme");
}

TEST_F(HttpTest, ADiscardedBodyIsNeverTooLarge) {
    // The body is 102400 bytes and the cap 1024, so this request would fail if its body were kept.
    // With `discardBody` the cap does not apply, and the caller gets a good result with an empty
    // body.
    platform.setHttpResponder(answering(200, std::string(100 * 1024, 'x')));
    Recorded probe;
    rt::HttpRequest req;
    req.url = "http://example.test/amfphp/gateway.php";
    req.maxBytes = 1024;
    req.discardBody = true;
    platform.httpGet(req, [&probe](const rt::HttpResult& r) {
        probe.calls++;
        probe.last = r;
    });
    platform.pump(0);
    ASSERT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.last.ok) << probe.last.error;
    EXPECT_TRUE(probe.last.body.empty());
}

TEST_F(HttpTest, OutcomesArriveInRequestOrderAndNewRequestsWaitForTheNextPump) {
    platform.setHttpResponder(answering(200, ""));
    std::vector<std::string> order;
    Recorded second;
    rt::HttpRequest a;
    a.url = "http://example.test/1";
    // This callback issues a request while the pump is delivering. That request must wait, or a
    // callback that always asks again could keep one pump running for ever.
    platform.httpGet(a, [&](const rt::HttpResult&) {
        order.push_back("1");
        get("http://example.test/3", second);
    });
    rt::HttpRequest b;
    b.url = "http://example.test/2";
    platform.httpGet(b, [&](const rt::HttpResult&) { order.push_back("2"); });
    platform.pump(0);
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(second.calls, 0);
    // The time is still 0: what delivers the third request is another call of pump, not a later
    // clock.
    platform.pump(0);
    EXPECT_EQ(second.calls, 1);
}

class LimitedHttpTest : public HttpTest {
protected:
    // Static, because it is called to build the argument of the base constructor, before the
    // fixture exists.
    static hosts::Settings limited() {
        hosts::Settings s;
        s.set("httpTimeoutMs", "2000");
        s.set("httpMaxBytes", "4");
        return s;
    }
    LimitedHttpTest() : HttpTest(limited()) {}
};

// The smaller of the host's limit and the request's own applies. The first request asks for 5000
// ms and ends at 2000; the second allows a megabyte and fails with five bytes against the host's
// four.
TEST_F(LimitedHttpTest, HostLimitsTightenEveryRequest) {
    platform.setHttpResponder(hanging());
    Recorded r;
    get("http://example.test/slow", r, 5000);
    platform.pump(2000);
    EXPECT_EQ(r.last.error, "timeout");
    // The first request has already ended, so the new responder serves just the second one. No
    // latency is set, and pumping again at 2000 is enough to deliver it.
    platform.setHttpResponder(answering(200, "12345"));
    get("http://example.test/big", r, 5000, 1 << 20);
    platform.pump(2000);
    EXPECT_EQ(r.last.error, "too large");
}

// A loopback port nobody listens on: bound, then closed again.
int closedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, and getsockname then reads back which one it took.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // Stays 0 if any of the socket calls fails; the caller asserts a positive port before using
    // it.
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

TEST_F(HttpTest, RealNetworkFailuresAreTracedLikeVirtualOnes) {
    int port = closedLoopbackPort();
    ASSERT_GT(port, 0);
    platform.useRealNetwork();
    Recorded r;
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/amfphp/gateway.php";
    get(url, r, 2000);
    EXPECT_EQ(r.calls, 0);
    // Real outcomes come in wall-clock time, so the test waits here instead of pumping a virtual
    // clock. The callback has run by the time this returns true.
    EXPECT_TRUE(platform.settleRealNetwork(5000));
    ASSERT_EQ(r.calls, 1);
    EXPECT_FALSE(r.last.ok);
    EXPECT_EQ(r.last.error, "connection failed");
    EXPECT_EQ(take(), (Lines{"http get " + url, "http fail " + url + " " + r.last.error}));
}

TEST_F(PlatformTest, XmlIsParsed) {
    auto doc = platform.parseXml("<games><data id=\"7\">Seven</data></games>");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->name, "games");
    ASSERT_NE(doc->child("data"), nullptr);
    EXPECT_EQ(doc->child("data")->attribute("id"), "7");
    // A tag closed in the wrong order gives an empty optional, not a partial tree.
    EXPECT_FALSE(platform.parseXml("<games><unclosed></games>").has_value());
}

// Cairo may hand over the PNG in several pieces, so each is appended to the string behind
// `closure`. Any status but success would stop the writing.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A 3 x 2 PNG, opaque green.
std::string greenPng() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    // The stream is written before this call returns, so `bytes` is complete when the surface is
    // destroyed.
    cairo_surface_write_to_png_stream(s, appendBytes, &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

TEST_F(PlatformTest, ImagesAreDecodedAndDeliveredByPump) {
    std::shared_ptr<const rt::Image> got;
    int calls = 0;
    platform.decodeImage(greenPng(), [&](std::shared_ptr<const rt::Image> img) {
        got = std::move(img);
        calls++;
    });
    EXPECT_EQ(calls, 0);
    platform.pump(0);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width, 3);
    EXPECT_EQ(got->height, 2);
    // Read as alpha, red, green, blue: FF 00 FF 00. At full alpha, premultiplied and plain colours
    // are the same, so the value does not depend on which is stored.
    EXPECT_EQ(got->pixels.at(0), 0xFF00FF00u);
}

TEST_F(PlatformTest, UndecodableImageGivesNullAndADebugLine) {
    int calls = 0;
    // Starts as a real image, so that the null seen later must have come from the callback.
    std::shared_ptr<const rt::Image> got = std::make_shared<rt::Image>();
    platform.decodeImage("not a picture", [&](std::shared_ptr<const rt::Image> img) {
        got = std::move(img);
        calls++;
    });
    platform.pump(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    Lines l = take();
    ASSERT_EQ(l.size(), 1u);
    // Finding the prefix at position 0 is a starts-with test; the rest of the message is left
    // open.
    EXPECT_EQ(l[0].rfind("debug ", 0), 0u);
}

class VideoTest : public PlatformTest {
protected:
    // Events of all players made by one test land here in order of arrival, with nothing to tell
    // which player sent them.
    std::vector<std::pair<rt::VideoEvent, int>> events;
    std::unique_ptr<rt::VideoPlayer> make(const std::string& id) {
        return platform.createVideoPlayer(id, [this](rt::VideoEvent e, int d) { events.emplace_back(e, d); });
    }
};

TEST_F(VideoTest, PlayerIsReadyAtTheNextPumpOnceAndTracesItsCalls) {
    auto player = make("walkthrough");
    EXPECT_TRUE(events.empty());
    platform.pump(0);
    platform.pump(10);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, rt::VideoEvent::Ready);
    player->setSize(650, 450);
    player->setPosition(75, 15);
    player->destroy();
    // Calls after `destroy` are still traced, and the player stays listed while its object exists.
    // `setPosition` leaves no trace line, so the position is read from the player itself.
    player->cueVideoById("walkthrough");
    EXPECT_EQ(take(), (Lines{"video create walkthrough", "video ready", "video size 650 450", "video destroy",
                             "video cue walkthrough"}));
    ASSERT_EQ(platform.video().livePlayers().size(), 1u);
    EXPECT_EQ(platform.video().livePlayers()[0]->x, 75);
}

TEST_F(VideoTest, ScriptedEventsReachLivePlayersOnly) {
    auto kept = make("a");
    auto dropped = make("b");
    auto destroyed = make("c");
    // Two ways to end a player are covered: here the object is gone, below it lives on after
    // `destroy`. Neither may receive an event.
    dropped.reset();
    destroyed->destroy();
    platform.pump(0);
    EXPECT_EQ(events.size(), 1u) << "only the kept player becomes ready";
    // The event is queued and reaches the callback at the next pump, with 5 passed through
    // unchanged.
    platform.sendVideoEvent(rt::VideoEvent::StateChange, 5);
    EXPECT_EQ(events.size(), 1u);
    platform.pump(0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], std::make_pair(rt::VideoEvent::StateChange, 5));
}

}  // namespace
}  // namespace headless_test
