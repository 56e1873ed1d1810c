// The local catalogue server (tools/catalogue_server/server.py) as a child
// process on a free port, for tests that run the game or its hosts against it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef ROOM_SOURCE_DIR_DEFAULT
#define ROOM_SOURCE_DIR_DEFAULT "."
#endif

// Runs tools/catalogue_server/server.py on a free port for the test's length.
class CatalogueServer {
public:
    CatalogueServer() {
        const char* source = std::getenv("ROOM_SOURCE_DIR");
        std::string script =
            std::string(source ? source : ROOM_SOURCE_DIR_DEFAULT) + "/tools/catalogue_server/server.py";
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
            execlp("python3", "python3", script.c_str(), "--port", "0", "--quiet", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[256] = {};
        if (f && std::fgets(line, sizeof line, f)) {
            std::string text(line);
            auto colon = text.rfind(':');
            if (colon != std::string::npos) port_ = std::atoi(text.c_str() + colon + 1);
        }
        if (f) std::fclose(f);
    }
    ~CatalogueServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

