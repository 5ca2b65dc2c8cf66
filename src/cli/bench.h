// The bench's settings as a command runs with them: each taken from the command line,
// then ROMWRITER_PORT (the port only), then the config file, then the default, with
// where it came from, for `romwriter config` and for the commands alike.
#pragma once

#include <string>
#include <vector>

#include "cli/commands.h"
#include "files/config_file.h"

namespace cli {

inline constexpr const char* SCREENS_DEFAULT_PORT = "/dev/ttyS0";

// Where an effective value came from: decided on here, worded only where `romwriter config`
// shows it (cli/bench_command.cpp).
enum class Origin {
    NOTHING,          // nothing set it: a link command with no writer named
    COMMAND_LINE,
    ENVIRONMENT,      // ROMWRITER_PORT
    CONFIG_FILE,      // at `line` of the config file
    DEFAULT,
    SCREENS_DEFAULT,  // the port the screens fall back to
};

template <typename Value>
struct Chosen {
    Value value{};
    Origin origin = Origin::NOTHING;
    int line = 0;  // the config file's line, for CONFIG_FILE
};

struct BenchSettings {
    Chosen<std::string> port;  // the port or, from the command line, the image file
    Chosen<long> paceMicros;
    Chosen<int> readTimeoutSeconds;
    Chosen<std::string> backupDir;
    Chosen<bool> backups;
};

// The one home of the precedence. `link` and the backup options hold what the command
// line gave; `screens` lets the port fall back to /dev/ttyS0. defaultBackupDir is the
// folder (or the reason there is none) the environment gives.
BenchSettings chooseBenchSettings(const LinkOptions& link, const std::string& backupDir,
                                  bool noBackup, const GivenOptions& given, const char* envPort,
                                  const files::ConfigFile& file, bool screens,
                                  const std::string& defaultBackupDir);

// Puts the chosen values into the options a command runs with.
void applyBenchSettings(const BenchSettings& chosen, const GivenOptions& given, LinkOptions& link);

// Refuses a link command told of no writer: status 2 and how to name one, or 0.
int requireWriter(const LinkOptions& link, const char* command, std::FILE* err);

}  // namespace cli
