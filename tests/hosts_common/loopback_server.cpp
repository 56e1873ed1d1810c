/*
 * Serves scripted HTTP replies over real sockets. An acceptor thread takes connections and gives
 * each to a worker, which reads one request, asks the responder for a Reply, acts it out and
 * closes the connection. The mutex guards the lists of open sockets, requests and workers, and
 * stopping_ tells all threads to finish. Shutdown depends on its order: raise the flag and wake
 * blocked workers, join the acceptor, then join the workers.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace testing_support {

namespace {

// Binding to port 0 lets the system choose a free port, which getsockname() then reads back into
// port. The caller owns the returned descriptor, which is not listening yet.
int bindLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// send() may take only part of the data, so this loops until all is sent. It returns false once
// the peer has gone or the destructor has shut the socket down.
bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error. Otherwise SIGPIPE would
        // end the test process whenever a client drops a body that is too large.
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackServer::LoopbackServer(Responder responder) : responder_(std::move(responder)) {
    listenFd_ = bindLoopback(port_);
    listen(listenFd_, 16);
    // Started last, because the thread uses listenFd_ and responders may ask for port_.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a hanging worker can't check the flag and then miss the
        // wake-up, and the acceptor can't add a connection after the loop below has run.
        stopping_ = true;
        // shutdown() wakes a worker blocked in recv() or send() but leaves the descriptor open;
        // the worker closes it itself.
        for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    // The acceptor goes first: it is the only thread that adds to workers_, so the list is final
    // when the loop walks it.
    acceptor_.join();
    for (auto& w : workers_) w.join();
    close(listenFd_);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waits at most 20 ms at a time, so the loop sees stopping_ even if no client ever
        // connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked again under the lock, since the destructor may have shut down the listed sockets
        // while accept() ran.
        if (stopping_) {
            close(fd);
            break;
        }
        openFds_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    std::string request;
    char buf[4096];
    // Reads up to the blank line that ends the headers. If the peer closes sooner, the path below
    // may stay empty.
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, size_t(n));
    }
    std::string path;
    size_t sp1 = request.find(' ');
    size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    // The path lies between the first two spaces: in "GET /hello HTTP/1.1" they are at 3 and 10,
    // giving 10 - 3 - 1 = 6 characters.
    if (sp2 != std::string::npos) path = request.substr(sp1 + 1, sp2 - sp1 - 1);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the reply is sent, so a client that has its answer will find its path in
        // requests().
        requests_.push_back(path);
    }

    // Runs on the worker's thread without the lock, so a responder can be called for several
    // connections at once.
    Reply reply = responder_(path);
    std::string head;
    switch (reply.kind) {
        case Reply::Kind::Respond:
            head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
            head += "Content-Type: " + reply.contentType + "\r\n";
            if (reply.declareLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            head += "Connection: close\r\n\r\n";
            sendAll(fd, head + reply.body);
            break;
        case Reply::Kind::Redirect:
            head = "HTTP/1.1 302 Found\r\nLocation: " + reply.location +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            sendAll(fd, head);
            break;
        case Reply::Kind::Hang: {
            std::unique_lock<std::mutex> lock(mutex_);
            // The wait releases the mutex, so other connections carry on while this one stays
            // silent.
            stopped_.wait(lock, [this] { return stopping_.load(); });
            break;
        }
        case Reply::Kind::Endless: {
            head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
            std::string chunk(16384, 'x');
            if (sendAll(fd, head))
                while (!stopping_ && sendAll(fd, chunk)) {
                }
            break;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Unlisting and closing happen under one lock, so the destructor can't shut down a descriptor
    // number that has since been reused.
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    close(fd);
}

int unusedLoopbackPort() {
    int port = 0;
    int fd = bindLoopback(port);
    close(fd);
    return port;
}

}  // namespace testing_support
