/*
 * Simulates HTTP on virtual time. submit() settles the outcome at once, asking the responder, and
 * queues it with a due time; takeDue() later hands over what has fallen due. The callback travels
 * with the outcome and is not called here, so the caller must invoke it.
 */
#include "virtual_http.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "hosts/common/http_client.h"

namespace hosts {

namespace {

rt::HttpResult failure(const std::string& error) {
    rt::HttpResult r;
    r.error = error;
    return r;
}

}  // namespace

HttpResponder offlineResponder() {
    return [](const std::string&) { return std::optional<rt::HttpResult>(failure("offline")); };
}

void VirtualHttp::submit(const rt::HttpRequest& request, Done done, double nowMs) {
    const double timeoutMs = request.timeoutMs > 0 ? request.timeoutMs : 0;
    // A refused URL keeps this due time, so it fails at the next collection, without latency.
    Entry e{nowMs, ++sequence_, {request.url, {}, std::move(done)}};
    if (!rt::isWebUrl(request.url)) {
        e.outcome.result = failure(http_error::kRefusedScheme);
    } else {
        std::optional<rt::HttpResult> answer = responder_ ? responder_(request.url) : std::nullopt;
        // An answer must beat the time-out: with latency 200 and time-out 500, a request made at
        // 1000 is due at 1200, but with latency 500 it times out at 1500.
        bool inTime = answer && (timeoutMs <= 0 || latencyMs_ < timeoutMs);
        if (!inTime) {
            // Without a time-out a hanging request never ends.
            e.dueMs = timeoutMs > 0 ? nowMs + timeoutMs : std::numeric_limits<double>::infinity();
            e.outcome.result = failure(http_error::kTimeout);
        } else {
            e.dueMs = nowMs + latencyMs_;
            e.outcome.result = std::move(*answer);
            rt::HttpResult& r = e.outcome.result;
            // Discarding comes before the size check, so a body that is thrown away cannot be too
            // large.
            if (r.ok && request.discardBody) r.body.clear();  // dropped as it arrived
            else if (r.ok && r.body.size() > request.maxBytes) r = failure(http_error::kTooLarge);
            if (!r.ok && r.error.empty()) r.error = "failed";
        }
    }
    queue_.push_back(std::move(e));
}

std::vector<VirtualHttp::Outcome> VirtualHttp::takeDue(double nowMs) {
    std::vector<Entry> due;
    // Entries still waiting stay in front, so the due ones form a tail that can be cut off.
    auto split = std::stable_partition(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.dueMs > nowMs; });
    std::move(split, queue_.end(), std::back_inserter(due));
    queue_.erase(split, queue_.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.sequence < b.sequence;
    });
    std::vector<Outcome> out;
    out.reserve(due.size());
    for (auto& e : due) out.push_back(std::move(e.outcome));
    return out;
}

}  // namespace hosts
