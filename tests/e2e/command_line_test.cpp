// The built program's command line, run as a user runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int status;
    std::string output;
};

ProgramRun runProgram(const std::string& args) {
    const std::string command = std::string(ROMWRITER_BINARY) + " " + args + " 2>&1 </dev/null";
    ProgramRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(CommandLine, VersionAndHelpExitZero) {
    const ProgramRun version = runProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("romwriter"), std::string::npos) << version.output;
    const ProgramRun help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--port"), std::string::npos) << help.output;
}

TEST(CommandLine, BadOptionsExitTwoWithOneLineAndUsage) {
    for (const char* args : {"--bogus", "--pace", "--pace -5", "--pace abc", "--read-timeout 0",
                             "--port /dev/null --image x.rom", "extra"}) {
        const ProgramRun run = runProgram(args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << args << "\n" << run.output;
    }
}

}  // namespace
