// Running a program of the machine from a test (a browser, a PDF reader, the page
// checker): found on PATH, its standard output and errors captured, ended after a
// deadline so a hung browser fails the test instead of holding it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

// The program's path on PATH, or "" when it is not there.
inline std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', at), folders.size());
        const std::string candidate = folders.substr(at, end - at) + "/" + name;
        struct stat info {};
        if (end > at && ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return "";
}

struct ToolRun {
    int status = -1;  // the exit status; -1 when it could not start, was killed or timed out
    std::string out, err;
};

inline ToolRun runTool(const std::vector<std::string>& args, int deadlineSeconds = 120) {
    ToolRun run;
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return run;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned == 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        std::string* texts[2] = {&run.out, &run.err};
        int open = 2;
        bool late = false;
        while (open > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                late = true;
                ::kill(child, SIGKILL);
                break;
            }
            if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) continue;
                char buffer[4096];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    texts[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        int waited = 0;
        ::waitpid(child, &waited, 0);
        if (!late && WIFEXITED(waited)) run.status = WEXITSTATUS(waited);
        if (late) run.err += "\n(killed after " + std::to_string(deadlineSeconds) + " s)";
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return run;
}

// The first of the programs that is not on PATH, or "".
inline std::string firstMissing(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (onPath(name).empty()) return name;
    }
    return "";
}

}  // namespace testing_support

// The test command installs the tools (ROMWRITER_REQUIRE_TESTS): there a missing one fails
// the test; on another machine the test is skipped, saying which one it needs.
#ifndef ROMWRITER_TOOLS_REQUIRED
#define ROMWRITER_TOOLS_REQUIRED 0
#endif
#define NEED_TOOLS(...)                                                            \
    do {                                                                           \
        const std::string missing_ = testing_support::firstMissing({__VA_ARGS__}); \
        if (!missing_.empty()) {                                                   \
            if (ROMWRITER_TOOLS_REQUIRED) FAIL() << missing_ << " is not on PATH"; \
            GTEST_SKIP() << missing_                                               \
                         << " is not on PATH (Debian: chromium, poppler-utils, "   \
                            "python3, groff-base)";                                \
        }                                                                          \
    } while (false)
