// The config file and the environment brought to the commands that use them, and
// `romwriter config`, which shows what they came to.
#include "cli/bench_command.h"

#include <cstdlib>
#include <type_traits>
#include <variant>

#include "cli/bench.h"
#include "cli/say.h"
#include "files/config_file.h"
#include "cli/exit_status.h"
#include "cli/run_screens.h"
#include "cli/output.h"
#include "platform/image_backup.h"
#include "platform/printable_name.h"

namespace cli {

namespace {

platform::UserPath theConfigFile() {
    return files::configFileLocation(platform::userEnvironment());
}

// The environment's backup folder, or "" when it gives none (the screens then say why).
std::string defaultBackupDir() {
    const platform::BackupFolder folder = backupFolderFor("");
    return folder.found.ok ? folder.path.data() : "";
}

// What `romwriter config` says of where a value came from.
std::string originText(Origin origin, int line, const std::string& configName) {
    switch (origin) {
        case Origin::COMMAND_LINE:
            return "command line";
        case Origin::ENVIRONMENT:
            return "ROMWRITER_PORT";
        case Origin::CONFIG_FILE:
            return configName + ":" + std::to_string(line);
        case Origin::DEFAULT:
            return "default";
        case Origin::SCREENS_DEFAULT:
            return "default, the screens only";
        case Origin::NOTHING:
            break;
    }
    return "";
}

BenchSettings settingsFor(const LinkOptions& link, const std::string& backupDir, bool noBackup,
                          const GivenOptions& given, const files::ConfigFile& file, bool screens) {
    return chooseBenchSettings(link, backupDir, noBackup, given, std::getenv("ROMWRITER_PORT"),
                               file, screens, defaultBackupDir());
}

}  // namespace

int prepareBench(Command& command, const GivenOptions& given, std::FILE* err) {
    const bool uses = std::holds_alternative<ScreenOptions>(command) ||
                      std::holds_alternative<SendOptions>(command) ||
                      std::holds_alternative<ReceiveOptions>(command) ||
                      std::holds_alternative<VerifyOptions>(command) ||
                      std::holds_alternative<BatchOptions>(command) ||
                      std::holds_alternative<ConfigOptions>(command) ||
                      std::holds_alternative<BackupsOptions>(command) ||
                      std::holds_alternative<ListPorts>(command);
    if (!uses) return STATUS_OK;
    const files::ConfigRead config = files::readConfigFile(theConfigFile());
    if (!config.ok) {
        say(err, config.error);
        return STATUS_USAGE;
    }
    return std::visit(
        [&](auto& o) -> int {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, ScreenOptions>) {
                const BenchSettings s =
                    settingsFor(o.link, o.backupDir, o.noBackup, given, config.file, true);
                applyBenchSettings(s, given, o.link);
                if (!given.backupDir && config.file.backupDir.set) o.backupDir = s.backupDir.value;
                o.noBackup = !s.backups.value;
                if (o.noBackup) o.backupDir.clear();
            } else if constexpr (std::is_same_v<T, SendOptions> ||
                                 std::is_same_v<T, ReceiveOptions> ||
                                 std::is_same_v<T, VerifyOptions> ||
                                 std::is_same_v<T, BatchOptions>) {
                applyBenchSettings(settingsFor(o.link, "", false, given, config.file, false), given,
                                   o.link);
            } else if constexpr (std::is_same_v<T, ListPorts>) {
                // The listing marks the port the bench would use, wherever it was named.
                LinkOptions link;
                link.port = o.port;
                GivenOptions named = given;
                named.port = !o.port.empty();
                const Chosen port = settingsFor(link, "", false, named, config.file, false).port;
                o.port = port.value;
                // Only the config file's port is "the configured port".
                o.namedBy = port.origin == Origin::COMMAND_LINE  ? "--port"
                            : port.origin == Origin::ENVIRONMENT ? "ROMWRITER_PORT"
                                                                 : "";
            } else if constexpr (std::is_same_v<T, BackupsOptions>) {
                if (o.backupDir.empty() && config.file.backupDir.set) {
                    o.backupDir = config.file.backupDir.text;
                }
            }
            return STATUS_OK;
        },
        command);
}

int runConfig(std::FILE* out, std::FILE* err) {
    const platform::UserPath location = theConfigFile();
    const files::ConfigRead config = files::readConfigFile(location);
    if (!config.ok) {
        say(err, config.error);
        return STATUS_USAGE;
    }
    const BenchSettings s =
        settingsFor(LinkOptions{}, "", false, GivenOptions{}, config.file, true);
    const std::string& file = config.file.name;
    if (file.empty()) {
        std::fprintf(out, "# no config file: %s\n", location.found.reason.data());
    } else {
        std::fprintf(out, "# config file %s%s\n", platform::PrintableName(file).c_str(),
                     config.file.exists ? "" : " (not there)");
    }
    // The values become text here only, for the person reading them.
    const struct {
        std::string_view key;
        std::string value;
        Origin origin;
        int line;
    } rows[] = {
        {files::KEY_PORT, s.port.value, s.port.origin, s.port.line},
        {files::KEY_PACE, std::to_string(s.paceMicros.value), s.paceMicros.origin,
         s.paceMicros.line},
        {files::KEY_READ_TIMEOUT, std::to_string(s.readTimeoutSeconds.value),
         s.readTimeoutSeconds.origin, s.readTimeoutSeconds.line},
        {files::KEY_BACKUP_DIR, s.backupDir.value, s.backupDir.origin, s.backupDir.line},
        {files::KEY_BACKUPS, s.backups.value ? "true" : "false", s.backups.origin,
         s.backups.line},
    };
    for (const auto& row : rows) {
        const std::string value = row.value.empty() ? "(none)" : row.value;
        const std::string origin = originText(row.origin, row.line, file);
        std::fprintf(out, "%.*s = %s (%s)\n", static_cast<int>(row.key.size()), row.key.data(),
                     platform::PrintableName(value).c_str(),
                     platform::PrintableName(origin).c_str());
    }
    return outputReached(out, err, "to standard output") ? STATUS_OK : STATUS_PORT_OR_FILE;
}

}  // namespace cli
