// HTTP GET over libcurl's multi interface, driven by the host's loop: get()
// only queues a transfer, poll() moves every transfer along without blocking
// (or waits up to a bound) and hands finished results to their callbacks.
// Callbacks therefore always run between frames, never inside get().
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/function.h"
#include "runtime/platform.h"

namespace hosts {

// The host's own bounds; a request's own time-out and byte cap can only
// tighten them.
struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    std::size_t maxBytes = std::size_t(1) << 20;
    long maxRedirects = 5;
};

// Error texts in rt::HttpResult::error.
namespace http_error {
inline constexpr const char* kRefusedScheme = "refused scheme";
inline constexpr const char* kTimeout = "timeout";
inline constexpr const char* kTooLarge = "too large";
inline constexpr const char* kTooManyRedirects = "too many redirects";
inline constexpr const char* kConnectionFailed = "connection failed";
}  // namespace http_error

class HttpClient {
public:
    using Done = rt::Function<void(const rt::HttpResult&)>;

    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues one GET. A URL that is not http or https is refused; its
    // failure is delivered by the next poll() like any other outcome.
    void get(const rt::HttpRequest& request, Done done);

    // Drives the transfers and delivers the finished ones; waits up to
    // `waitMs` for network activity first when nothing is ready. Returns how
    // many results were delivered. Callbacks may call get() again.
    int poll(int waitMs = 0);

    // Transfers queued or under way whose results are not yet delivered.
    std::size_t pending() const;

    // Drops every transfer; their callbacks are never called.
    void cancelAll();

    const HttpLimits& limits() const { return limits_; }

private:
    struct Impl;
    HttpLimits limits_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hosts
