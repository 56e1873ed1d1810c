/*
 * Runs HTTP GET requests without blocking, on curl's multi interface. get only prepares a transfer
 * or queues an early failure; network traffic and callbacks happen inside poll, so the owner has
 * to call it repeatedly. There curl feeds writeBody, finished transfers are turned into results by
 * resultOf and removed, and then the callbacks run. Impl owns the running transfers, and curl
 * holds raw pointers to them until remove detaches them.
 */
#include "http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace hosts {

namespace {

void initCurlOnce() {
    // Global set-up must happen once per process, before other curl calls; call_once also makes
    // clients constructed at the same time on other threads wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl keeps the addresses of this object and its errorText, so it must not move while the
// transfer runs; Impl holds it through unique_ptr for that reason.
struct Transfer {
    CURL* easy = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool discard = false;
    bool overflow = false;
    HttpClient::Done done;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Counts bytes as they arrive and stops the transfer the moment the cap
// would be passed, so an endless body costs at most the cap.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->discard) return n;  // read and dropped: nothing is kept or counted
    // With a cap of 10 and 8 bytes stored, a chunk of 3 is refused whole and the body stays at 8.
    if (t->body.size() + n > t->cap) {
        t->overflow = true;
        return 0;  // makes curl abort with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

// Redirect targets are limited separately; without the second option a web server could send the
// client on to another protocol that curl accepts by default.
void restrictToWebSchemes(CURL* easy) {
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: protocol names as text
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
}

rt::HttpResult resultOf(Transfer& t, CURLcode code) {
    rt::HttpResult r;
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // `ok` means that a response arrived, whatever its status: a 404 is ok with status 404 and
        // its body.
        r.ok = true;
        r.status = int(status);
        r.body = std::move(t.body);
        return r;
    }
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            r.error = http_error::kTimeout;
            break;
        case CURLE_FILESIZE_EXCEEDED:
            r.error = http_error::kTooLarge;
            break;
        case CURLE_WRITE_ERROR:
            // Curl reports the same code for a refused chunk and other write failures; the flag
            // tells them apart.
            r.error = t.overflow ? http_error::kTooLarge : "write error";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            r.error = http_error::kTooManyRedirects;
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            r.error = http_error::kRefusedScheme;
            break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
            r.error = http_error::kConnectionFailed;
            break;
        default:
            // Curl's own message is more specific, but the buffer can stay empty, so the generic
            // text for the code is the fallback.
            r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
            break;
    }
    return r;
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> running;
    // Outcomes known before any network traffic (refused URLs, set-up errors).
    std::vector<std::pair<Done, rt::HttpResult>> early;

    // The order matters: the handle leaves the multi handle, is then cleaned up, and only then is
    // the Transfer it points to destroyed. `t` must be in `running`, and is invalid afterwards.
    void remove(Transfer* t) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        running.erase(std::find_if(running.begin(), running.end(), [t](const auto& p) { return p.get() == t; }));
    }
};

HttpClient::HttpClient(HttpLimits limits) : limits_(limits), impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The easy handles have to be detached and freed before the multi handle that drives them is
    // cleaned up.
    cancelAll();
    curl_multi_cleanup(impl_->multi);
}

// A refused URL is queued for the next poll, so `done` does not run inside this call and the
// caller needs no special handling for it.
void HttpClient::get(const rt::HttpRequest& request, Done done) {
    auto fail = [&](const char* why) {
        rt::HttpResult r;
        r.error = why;
        impl_->early.emplace_back(std::move(done), std::move(r));
    };
    if (!rt::isWebUrl(request.url)) return fail(http_error::kRefusedScheme);
    CURL* easy = curl_easy_init();
    if (!easy) return fail("out of resources");

    auto t = std::make_unique<Transfer>();
    t->easy = easy;
    // A request can tighten the client's size limit but not raise it.
    t->cap = std::min(request.maxBytes, limits_.maxBytes);
    t->discard = request.discardBody;
    t->done = std::move(done);
    long totalMs = limits_.totalTimeoutMs;
    // The same holds for time: 3000 ms under a client limit of 10000 gives 3000, while 0 or less
    // keeps the client's limit.
    if (request.timeoutMs > 0) totalMs = std::min(totalMs, long(request.timeoutMs));

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The connection phase is part of the total time, so its limit is cut to the total.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(limits_.connectTimeoutMs, totalMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    restrictToWebSchemes(easy);
    // A declared length over the cap fails before the body is read.
    if (!t->discard) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "escape-room/1");
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());

    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return fail("out of resources");
    }
    impl_->running.push_back(std::move(t));
}

int HttpClient::poll(int waitMs) {
    std::vector<std::pair<Done, rt::HttpResult>> finished;
    // Swapping leaves `early` empty, so requests that callbacks refuse below wait for the next
    // poll.
    finished.swap(impl_->early);

    if (!impl_->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(impl_->multi, &stillRunning);
        // Waits only when there is nothing to deliver yet and a transfer is still active; the
        // second perform handles whatever ended the wait.
        if (waitMs > 0 && finished.empty() && stillRunning > 0) {
            curl_multi_poll(impl_->multi, nullptr, 0, waitMs, nullptr);
            curl_multi_perform(impl_->multi, &stillRunning);
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // Message and Transfer are both read before remove, which invalidates them; the
            // callback is moved out for the same reason.
            rt::HttpResult result = resultOf(*t, msg->data.result);
            finished.emplace_back(std::move(t->done), std::move(result));
            impl_->remove(t);
        }
    }
    // Deliver only after the bookkeeping is done, so a callback may start new requests.
    for (auto& [done, result] : finished)
        if (done) done(result);
    // Counts finished requests, including those that had no callback.
    return int(finished.size());
}

std::size_t HttpClient::pending() const { return impl_->running.size() + impl_->early.size(); }

// Callbacks of cancelled requests are dropped without being called. Results that poll has already
// collected are still delivered if a callback cancels the rest.
void HttpClient::cancelAll() {
    impl_->early.clear();
    while (!impl_->running.empty()) impl_->remove(impl_->running.back().get());
}

}  // namespace hosts
