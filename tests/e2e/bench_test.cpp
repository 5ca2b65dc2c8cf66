// The bench's settings as a shell sees them: `romwriter config` with each value's
// origin, and a bad config file stopping a command before it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/terminal_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(ConfigCommand, ShowsEachValueAndWhereItCameFrom) {
    TempDir dir;
    const fs::path file = dir.path / "romwriter" / "config.toml";
    fs::create_directories(file.parent_path());
    std::ofstream(file)
        << "# bench 3\nport = \"/dev/serial/by-id/usb-FTDI-if00\"\npace_us = 2000\n";
    // Fixed XDG folders keep the expected text free of the tester's own home: the backup_dir
    // default below is built from /data.
    const std::vector<std::string> env{"XDG_CONFIG_HOME=" + dir.path.string(),
                                       "XDG_DATA_HOME=/data"};
    const e2e::CommandRun fromFile = e2e::runCommand("config", env);
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, "# config file " + file.string() +
                                "\n"
                                "port = /dev/serial/by-id/usb-FTDI-if00 (" +
                                file.string() +
                                ":2)\n"
                                "pace_us = 2000 (" +
                                file.string() +
                                ":3)\n"
                                "read_timeout_s = 10 (default)\n"
                                "backup_dir = /data/romwriter/images (default)\n"
                                "backups = true (default)\n");

    // The config file still names its own port here, so this passes only if the environment wins
    // over the file.
    std::vector<std::string> withPort = env;
    withPort.push_back("ROMWRITER_PORT=/dev/ttyUSB7");
    const e2e::CommandRun fromEnv = e2e::runCommand("config", withPort);
    EXPECT_NE(fromEnv.out.find("\nport = /dev/ttyUSB7 (ROMWRITER_PORT)\n"), std::string::npos)
        << fromEnv.out;
}

TEST(ConfigCommand, ABadFileStopsTheCommandBeforeItStarts) {
    TempDir dir;
    const fs::path file = dir.path / "romwriter" / "config.toml";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "port = \"/dev/ttyUSB0\"\nbaud = 9600\n";
    const std::vector<std::string> env{"XDG_CONFIG_HOME=" + dir.path.string()};
    // The empty string is the program run with no arguments. The four would go on to different
    // work, yet all must end with the same status and message, so the settings have to be read
    // first.
    for (const char* command : {"config", "send missing.rom", "receive -o out.rom", ""}) {
        const e2e::CommandRun run = e2e::runCommand(command, env);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.err, "romwriter: " + file.string() +
                               ":2: unknown key 'baud' (the keys are port, pace_us, "
                               "read_timeout_s, backup_dir, backups)\n")
            << command;
    }
    // receive's output name is relative, so a file made by mistake would appear in the test's
    // working directory.
    EXPECT_FALSE(fs::exists("out.rom"));
}

// A HOME that is set but relative names no file: said as what it is, not as unset.
TEST(ConfigCommand, ARelativeHomeIsToldAsSuch) {
    const e2e::CommandRun run =
        e2e::runCommand("config", {"HOME=bench", "XDG_CONFIG_HOME=", "XDG_DATA_HOME="});
    EXPECT_EQ(run.status, 0) << run.err;
    // rfind with position 0 can match only at the very start, so this is a "begins with" check.
    EXPECT_EQ(run.out.rfind("# no config file: HOME (bench) is not an absolute path\n", 0), 0u)
        << run.out;
}

}  // namespace
