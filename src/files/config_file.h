// The bench's config file, $XDG_CONFIG_HOME/romwriter/config.toml: the writer's port, the
// pace, the read time-out and the backups, set once instead of on every command line.
// The reader is a pure function of the text, so a fuzz target can call it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/user_folders.h"

namespace files {

// One key of the file as it was found there.
struct ConfigEntry {
    bool set = false;
    int line = 0;
    std::string text;   // port, backup_dir
    long number = 0;    // pace_us, read_timeout_s
    bool flag = false;  // backups
};

struct ConfigFile {
    std::string name;  // the file's path, as the messages and `romwriter config` show it
    bool exists = false;
    ConfigEntry port, paceMicros, readTimeoutSeconds, backupDir, backups;
};

// The keys, named here only: the reader, its "unknown key" message and `romwriter config`.
inline constexpr std::string_view KEY_PORT = "port";
inline constexpr std::string_view KEY_PACE = "pace_us";
inline constexpr std::string_view KEY_READ_TIMEOUT = "read_timeout_s";
inline constexpr std::string_view KEY_BACKUP_DIR = "backup_dir";
inline constexpr std::string_view KEY_BACKUPS = "backups";

struct ConfigKey {
    std::string_view name;
    ConfigEntry ConfigFile::*entry;
};
inline constexpr std::array<ConfigKey, 5> CONFIG_KEYS = {{
    {KEY_PORT, &ConfigFile::port},
    {KEY_PACE, &ConfigFile::paceMicros},
    {KEY_READ_TIMEOUT, &ConfigFile::readTimeoutSeconds},
    {KEY_BACKUP_DIR, &ConfigFile::backupDir},
    {KEY_BACKUPS, &ConfigFile::backups},
}};

struct ConfigRead {
    bool ok = true;
    std::string error;  // "FILE:LINE: reason", one line
    ConfigFile file;
};

// The text of a config file named `name`; an unknown key or a value out of bounds is an
// error, as a mistake there would otherwise pass unseen.
ConfigRead parseConfig(std::string_view text, const std::string& name);

// romwriter/config.toml in the user's config folder: $XDG_CONFIG_HOME/romwriter/config.toml,
// or ~/.config/romwriter/config.toml.
platform::UserPath configFileLocation(const platform::UserEnvironment& env);

// The file at `location`, parsed; no file, or no home folder to hold one, is a config
// that sets nothing.
ConfigRead readConfigFile(const platform::UserPath& location);

}  // namespace files
