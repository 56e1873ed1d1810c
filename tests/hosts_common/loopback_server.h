// A tiny HTTP/1.1 server on 127.0.0.1 for the client's tests: one thread per
// connection, and a responder that decides per path how to misbehave.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct Reply {
    enum class Kind { Respond, Redirect, Hang, Endless } kind = Kind::Respond;
    int status = 200;
    std::string body;
    std::string location;  // Redirect
    std::string contentType = "text/plain";
    bool declareLength = true;  // send Content-Length
};

class LoopbackServer {
public:
    using Responder = std::function<Reply(const std::string& path)>;
    explicit LoopbackServer(Responder responder);
    ~LoopbackServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Requests read so far (their paths), in arrival order.
    std::vector<std::string> requests() const;

private:
    void acceptLoop();
    void serve(int fd);

    Responder responder_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<int> openFds_;
    std::vector<std::string> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
int unusedLoopbackPort();

}  // namespace testing_support
