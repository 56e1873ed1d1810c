/*
 * Runs the HTTP client against a scripted server on the loopback interface and checks the outcome
 * for each way of answering. answer() maps a path to a Reply, which the server sends from its own
 * threads, while the client's callbacks run on the test's thread inside poll(). fetch() wraps one
 * request in a poll loop; tests that need two requests at once, or care when a callback runs, poll
 * for themselves. The limits given to the client and those given to each request both matter, so
 * the sizes and times in the tables are chosen to fall just on one side of them.
 */
#include "hosts/common/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "loopback_server.h"

namespace {

using hosts::HttpClient;
using testing_support::LoopbackServer;
using testing_support::Reply;
namespace err = hosts::http_error;

Reply respond(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// For kinds that ignore status and body, which therefore keep their defaults.
Reply behave(Reply::Kind kind) {
    Reply r;
    r.kind = kind;
    return r;
}

// The server sends 302 for this kind whatever the status field holds.
Reply redirect(std::string location) {
    Reply r;
    r.kind = Reply::Kind::Redirect;
    r.location = std::move(location);
    return r;
}

// Paths of the test server, each with one way to answer.
Reply answer(const std::string& path, int port) {
    // Redirect targets are absolute URLs, and the port is known only at run time.
    auto local = [port](const std::string& p) { return "http://127.0.0.1:" + std::to_string(port) + p; };
    if (path == "/hello") return respond(200, "hello, room");
    if (path == "/missing") return respond(404, "no such page");
    if (path == "/empty") return respond(204, "");
    if (path == "/hang") return behave(Reply::Kind::Hang);
    if (path == "/endless") return behave(Reply::Kind::Endless);
    // 200 * 1024 = 204800 bytes, so the same path serves both the case over a 100 KiB cap and the
    // one exactly at a 200 KiB cap.
    if (path == "/big") return respond(200, std::string(200 * 1024, 'b'));
    if (path == "/ten-mb") return respond(200, std::string(10 << 20, 't'));
    if (path == "/ten-mb-undeclared") {
        Reply r = respond(200, std::string(10 << 20, 'u'));
        // Without a Content-Length the client can't refuse up front; it finds out the size only
        // while reading, until the connection closes.
        r.declareLength = false;
        return r;
    }
    if (path == "/big-undeclared") {
        Reply r = respond(200, std::string(200 * 1024, 'u'));
        r.declareLength = false;
        return r;
    }
    if (path == "/to-file") return redirect("file:///etc/passwd");
    if (path == "/to-ftp") return redirect("ftp://127.0.0.1/secret");
    if (path == "/to-hello") return redirect(local("/hello"));
    if (path == "/loop") return redirect(local("/loop"));
    // /hop/N redirects N more times before answering.
    if (path.rfind("/hop/", 0) == 0) {
        // The prefix "/hop/" is five characters long. "/hop/2" leads to "/hop/1", then "/hop/0",
        // which answers: two redirects for N = 2.
        int left = std::stoi(path.substr(5));
        return left == 0 ? respond(200, "arrived") : redirect(local("/hop/" + std::to_string(left - 1)));
    }
    return respond(404, "");
}

class HttpClientTest : public ::testing::Test {
protected:
    // The port is asked for on each request, not captured here, because server_ is still being
    // built. The server sets its port before it starts accepting, so the value is ready by the
    // first request.
    HttpClientTest() : server_([this](const std::string& p) { return answer(p, server_.port()); }) {}

    // Runs the client until the one request's outcome arrives (or a generous deadline).
    std::optional<rt::HttpResult> fetch(const std::string& url, double timeoutMs = 5000,
                                        std::size_t maxBytes = 1 << 20) {
        std::optional<rt::HttpResult> result;
        client_.get(rt::HttpRequest{url, timeoutMs, maxBytes}, [&](const rt::HttpResult& r) { result = r; });
        // This deadline only keeps a lost callback from blocking the test run; an empty optional
        // tells the caller that no outcome came.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!result && std::chrono::steady_clock::now() < deadline) client_.poll(50);
        return result;
    }

    // Declared before client_, so it is destroyed after it: the client's connections are gone
    // before the server joins its threads.
    LoopbackServer server_;
    // The final 5 is the redirect limit that "/hop/5" and "/hop/6" test from both sides. The 10000
    // ms and 1 MiB limits are no tighter than what the requests in the table ask for.
    HttpClient client_{hosts::HttpLimits{2000, 10000, 1 << 20, 5}};
};

// One row of the table; status and bodyPrefix are compared only when ok is expected.
struct Case {
    const char* name;
    std::string path;
    double timeoutMs;
    std::size_t maxBytes;
    bool ok;
    int status;
    std::string error;
    std::string bodyPrefix;
};

TEST_F(HttpClientTest, OutcomesByServerBehaviour) {
    const Case cases[] = {
        {"success", "/hello", 5000, 1 << 20, true, 200, "", "hello, room"},
        {"any status is a complete response", "/missing", 5000, 1 << 20, true, 404, "", "no such page"},
        {"empty body", "/empty", 5000, 1 << 20, true, 204, "", ""},
        {"never answers", "/hang", 300, 1 << 20, false, 0, err::kTimeout, ""},
        {"endless body", "/endless", 5000, 64 * 1024, false, 0, err::kTooLarge, ""},
        {"declared length over the cap", "/big", 5000, 100 * 1024, false, 0, err::kTooLarge, ""},
        {"undeclared length over the cap", "/big-undeclared", 5000, 100 * 1024, false, 0, err::kTooLarge, ""},
        {"body exactly at the cap", "/big", 5000, 200 * 1024, true, 200, "", "bbbb"},
        // 10 MiB at the feed's cap: refused by its declared length before a byte is read, or
        // when the cap is passed (nothing past the cap is kept: see the endless body).
        {"10 MiB declared, at a 1 MiB cap", "/ten-mb", 5000, 1 << 20, false, 0, err::kTooLarge, ""},
        {"10 MiB undeclared, at a 1 MiB cap", "/ten-mb-undeclared", 5000, 1 << 20, false, 0, err::kTooLarge, ""},
        {"redirect followed", "/to-hello", 5000, 1 << 20, true, 200, "", "hello, room"},
        {"redirect to file:", "/to-file", 5000, 1 << 20, false, 0, err::kRefusedScheme, ""},
        {"redirect to ftp:", "/to-ftp", 5000, 1 << 20, false, 0, err::kRefusedScheme, ""},
        {"redirect loop", "/loop", 5000, 1 << 20, false, 0, err::kTooManyRedirects, ""},
        {"five redirects allowed", "/hop/5", 5000, 1 << 20, true, 200, "", "arrived"},
        {"six redirects refused", "/hop/6", 5000, 1 << 20, false, 0, err::kTooManyRedirects, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows go through the same client, so a failed transfer must also leave it fit for the
        // next one.
        auto r = fetch(server_.url(c.path), c.timeoutMs, c.maxBytes);
        ASSERT_TRUE(r.has_value()) << "no outcome";
        EXPECT_EQ(r->ok, c.ok) << r->error;
        EXPECT_EQ(r->error, c.error);
        if (c.ok) {
            EXPECT_EQ(r->status, c.status);
            // Only the start is compared, which keeps the large bodies out of the table; an empty
            // prefix matches any body.
            EXPECT_EQ(r->body.compare(0, c.bodyPrefix.size(), c.bodyPrefix), 0) << r->body.substr(0, 40);
        }
        // Checked for failures too: a refused body must not leave more than the cap in the result.
        EXPECT_LE(r->body.size(), c.maxBytes);
    }
    // Every request has delivered its outcome by now, so none may still be counted as pending.
    EXPECT_EQ(client_.pending(), 0u);
}

// The reachability probe reads nothing: a complete answer of any size is a success.
TEST_F(HttpClientTest, ADiscardedBodyOfAnySizeIsASuccess) {
    for (const char* path : {"/big", "/big-undeclared", "/hello"}) {
        SCOPED_TRACE(path);
        std::optional<rt::HttpResult> result;
        // The cap of 1024 bytes is far below the 204800 of the two big bodies, so they can succeed
        // only if discarded bytes are not held against it.
        rt::HttpRequest req{server_.url(path), 5000, 1024};
        req.discardBody = true;
        client_.get(req, [&](const rt::HttpResult& r) { result = r; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!result && std::chrono::steady_clock::now() < deadline) client_.poll(50);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->ok) << result->error;
        EXPECT_EQ(result->status, 200);
        EXPECT_TRUE(result->body.empty());
    }
}

TEST_F(HttpClientTest, HangingServerFailsWithinTheBound) {
    auto start = std::chrono::steady_clock::now();
    auto r = fetch(server_.url("/hang"), 400);
    // The measured time includes connecting and the 50 ms poll steps, so the bound is loose: it
    // tells 400 ms from a default of many seconds without failing on a slow machine.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->error, err::kTimeout);
    EXPECT_LT(seconds, 5.0) << "a 400 ms time-out must not take seconds";
}

TEST_F(HttpClientTest, HostLimitTightensTheRequest) {
    // The lower of the two limits must win. The requests allow 60 s and 1 MiB, this client 300 ms
    // and 1000 bytes; the 204800 bytes of "/big" fit the request's cap, so only the client's can
    // refuse them.
    HttpClient strict(hosts::HttpLimits{2000, 300, 1000, 5});
    // Both requests are in flight on one client at once, and each must get its own error.
    std::optional<rt::HttpResult> hang, big;
    strict.get({server_.url("/hang"), 60000, 1 << 20}, [&](const rt::HttpResult& r) { hang = r; });
    strict.get({server_.url("/big"), 60000, 1 << 20}, [&](const rt::HttpResult& r) { big = r; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!hang || !big) && std::chrono::steady_clock::now() < deadline) strict.poll(50);
    ASSERT_TRUE(hang && big);
    EXPECT_EQ(hang->error, err::kTimeout);
    EXPECT_EQ(big->error, err::kTooLarge);
}

TEST_F(HttpClientTest, NonWebSchemesNeverReachTheNetwork) {
    // The ftp URL names the test server's own port, so that a connection made in spite of the
    // scheme could show up in requests().
    for (std::string url :
         {"ftp://127.0.0.1:" + std::to_string(server_.port()) + "/x", std::string("file:///etc/passwd"),
          std::string("javascript:alert(1)"), std::string("gopher://127.0.0.1/"), std::string("")}) {
        SCOPED_TRACE(url);
        bool calledInsideGet = false, delivered = false;
        // Stays true until get() has returned. A callback run from within get() would copy that
        // true into calledInsideGet.
        bool inGet = true;
        rt::HttpResult result;
        client_.get({url, 5000, 1024}, [&](const rt::HttpResult& r) {
            calledInsideGet = inGet;
            delivered = true;
            result = r;
        });
        inGet = false;
        EXPECT_FALSE(delivered) << "outcomes arrive only from poll()";
        // One poll is enough: a refused request has no transfer to wait for, only an outcome to
        // hand over.
        client_.poll();
        EXPECT_TRUE(delivered);
        EXPECT_FALSE(calledInsideGet);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, err::kRefusedScheme);
    }
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpClientTest, ConnectionRefused) {
    // The port was just bound and closed again, so the connection attempt is refused at once
    // instead of timing out.
    int port = testing_support::unusedLoopbackPort();
    auto r = fetch("http://127.0.0.1:" + std::to_string(port) + "/", 5000);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->error, err::kConnectionFailed);
}

TEST_F(HttpClientTest, CallbackMayStartTheNextRequest) {
    std::optional<rt::HttpResult> second;
    client_.get({server_.url("/hello"), 5000, 1024}, [&](const rt::HttpResult& first) {
        EXPECT_TRUE(first.ok);
        // Starts a request on the same client while poll() is still delivering the first outcome,
        // so the client's bookkeeping has to allow get() at that point.
        client_.get({server_.url("/missing"), 5000, 1024}, [&](const rt::HttpResult& r) { second = r; });
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!second && std::chrono::steady_clock::now() < deadline) client_.poll(50);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->status, 404);
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    bool called = false;
    client_.get({server_.url("/hang"), 5000, 1024}, [&](const rt::HttpResult&) { called = true; });
    client_.poll(20);  // the transfer is under way
    // A refused scheme leaves an outcome waiting for the next poll, so cancelAll() has both a
    // running transfer and an undelivered outcome to drop.
    client_.get({"ftp://x/", 5000, 1024}, [&](const rt::HttpResult&) { called = true; });
    client_.cancelAll();
    EXPECT_EQ(client_.pending(), 0u);
    // Gives anything that survived the cancel several chances to call back.
    for (int i = 0; i < 5; ++i) client_.poll(10);
    EXPECT_FALSE(called);
}

}  // namespace
