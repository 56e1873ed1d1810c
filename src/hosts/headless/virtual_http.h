// HTTP on the virtual clock: each request's outcome comes from a responder
// and falls due at a virtual time; the host collects due outcomes between
// frames. A request the responder leaves unanswered hangs until its time-out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/function.h"
#include "runtime/platform.h"

namespace hosts {

// The outcome for a URL, or nullopt to let the request hang.
using HttpResponder = rt::Function<std::optional<rt::HttpResult>(const std::string& url)>;

// Fails every request with the error "offline".
HttpResponder offlineResponder();

class VirtualHttp {
public:
    using Done = rt::Function<void(const rt::HttpResult&)>;

    explicit VirtualHttp(HttpResponder responder = offlineResponder()) : responder_(std::move(responder)) {}

    void setResponder(HttpResponder responder) { responder_ = std::move(responder); }
    // Answers arrive this many virtual ms after their request (0: at the next collection).
    void setLatency(double ms) { latencyMs_ = ms > 0 ? ms : 0; }

    // Queues a request made at `nowMs`. URLs that are not http or https fail
    // with "refused scheme"; bodies over the request's cap with "too large";
    // an answer later than the time-out, or none, with "timeout".
    void submit(const rt::HttpRequest& request, Done done, double nowMs);

    struct Outcome {
        std::string url;
        rt::HttpResult result;
        Done done;
    };
    // Removes and returns every outcome due by `nowMs`, earliest first (in
    // request order at equal times).
    std::vector<Outcome> takeDue(double nowMs);

    std::size_t pending() const { return queue_.size(); }

private:
    struct Entry {
        double dueMs;
        std::uint64_t sequence;
        Outcome outcome;
    };
    HttpResponder responder_;
    double latencyMs_ = 0;
    std::vector<Entry> queue_;
    std::uint64_t sequence_ = 0;
};

}  // namespace hosts
