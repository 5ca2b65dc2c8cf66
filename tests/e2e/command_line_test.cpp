// The built program's command line, run as a user runs it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/terminal_fixture.h"

namespace {

using e2e::runCommand;

TEST(CommandLine, VersionAndHelpExitZero) {
    const e2e::CommandRun version = runCommand("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("romwriter"), std::string::npos) << version.out;
    const e2e::CommandRun help = runCommand("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--port"), std::string::npos) << help.out;
}

TEST(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
    const bool portsListed = !runCommand("--list-ports").out.empty();
    for (const char* args : {"--help", "--version", "--list-ports"}) {
        if (std::string(args) == "--list-ports" && !portsListed) continue;  // nothing to write
        const e2e::CommandRun run = runCommand(std::string(args) + " >/dev/full");
        EXPECT_EQ(run.status, 3) << args << "\n" << run.err;
        EXPECT_EQ(run.err.rfind("romwriter: cannot write to standard output: ", 0), 0u)
            << args << "\n"
            << run.err;
    }
}

TEST(CommandLine, BadOptionsExitTwoWithOneLineAndUsage) {
    for (const char* args : {"--bogus", "--pace", "--pace -5", "--pace abc", "--read-timeout 0",
                             "--port /dev/null --image x.rom", "extra"}) {
        const e2e::CommandRun run = runCommand(args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.err;
        EXPECT_EQ(run.err.rfind("romwriter: ", 0), 0u) << args << "\n" << run.err;
        EXPECT_NE(run.err.find("\nusage:"), std::string::npos) << args << "\n" << run.err;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

TEST(CommandLine, WithoutATerminalTheProgramSaysSo) {
    const e2e::CommandRun run = runCommand("--image /tmp/romwriter-no-terminal.rom");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("terminal"), std::string::npos) << run.err;
}

}  // namespace
