#pragma once

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// An X server of the test's own (Xvfb, when the machine has it), for the
// tests that need a real display: the off-screen platform shows no window
// that another process could show, and a display the tests share with a
// person or with each other would mix their windows.

// The path of an executable found on PATH, empty when there is none.
inline std::string OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// An X server of its own on a free display, stopped when this goes.
class OwnXServer {
public:
    explicit OwnXServer(const std::string& xvfb)
    {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        // Made before the fork: the child of a program with threads may only
        // call what is safe in a signal handler until it execs.
        const std::string fd = std::to_string(pipe[1]);
        pid = ::fork();
        if (pid == 0) {
            ::close(pipe[0]);
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        // The server writes its display number once it accepts clients.
        char number[16] = {};
        size_t got = 0;
        while (got < sizeof number - 1) {
            const ssize_t part = ::read(pipe[0], number + got, sizeof number - 1 - got);
            if (part <= 0 || std::memchr(number, '\n', got + part)) {
                if (part > 0) got += part;
                break;
            }
            got += part;
        }
        ::close(pipe[0]);
        if (got > 0 && number[0] >= '0' && number[0] <= '9') display = ":" + std::to_string(std::atoi(number));
    }
    ~OwnXServer()
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    std::string display;

private:
    pid_t pid = -1;
};
