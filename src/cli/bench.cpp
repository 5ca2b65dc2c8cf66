// The precedence of the bench's settings, and the refusal of a link command that was
// told of no writer.
#include "cli/bench.h"

#include <cstdio>

#include "cli/exit_status.h"
#include "cli/say.h"

namespace cli {

namespace {

// The command line's value, else the file's, else the default.
template <typename Value>
Chosen<Value> choose(bool given, const Value& commandLine, const files::ConfigEntry& entry, const Value& fromFile,
                     const Value& otherwise) {
    if (given) return {commandLine, Origin::COMMAND_LINE};
    if (entry.set) return {fromFile, Origin::CONFIG_FILE, entry.line};
    return {otherwise, Origin::DEFAULT};
}

}  // namespace

BenchSettings chooseBenchSettings(const LinkOptions& link, const std::string& backupDir,
                                  bool noBackup, const GivenOptions& given, const char* envPort,
                                  const files::ConfigFile& file, bool screens,
                                  const std::string& defaultBackupDir) {
    BenchSettings s;
    if (given.port || given.image) {
        s.port = {given.image ? link.imageFile : link.port, Origin::COMMAND_LINE};
    } else if (envPort != nullptr && envPort[0] != '\0') {
        s.port = {envPort, Origin::ENVIRONMENT};
    } else if (file.port.set) {
        s.port = {file.port.text, Origin::CONFIG_FILE, file.port.line};
    } else if (screens) {
        s.port = {SCREENS_DEFAULT_PORT, Origin::SCREENS_DEFAULT};
    }
    s.paceMicros = choose<long>(given.pace, link.paceMicros, file.paceMicros,
                                file.paceMicros.number, platform::DEFAULT_PACE_MICROS);
    s.readTimeoutSeconds = choose<int>(
        given.readTimeout, link.readTimeoutSeconds, file.readTimeoutSeconds,
        static_cast<int>(file.readTimeoutSeconds.number), platform::DEFAULT_READ_TIMEOUT);
    s.backupDir = choose(given.backupDir, backupDir, file.backupDir, file.backupDir.text,
                         defaultBackupDir);
    // --backup-dir asks for backups as plainly as --no-backup refuses them.
    const bool commandLineSays = given.backupDir || given.noBackup;
    s.backups =
        choose<bool>(commandLineSays, !noBackup, file.backups, file.backups.flag, true);
    return s;
}

void applyBenchSettings(const BenchSettings& chosen, const GivenOptions& given, LinkOptions& link) {
    if (!given.image) link.port = chosen.port.value;
    link.paceMicros = chosen.paceMicros.value;
    link.readTimeoutSeconds = chosen.readTimeoutSeconds.value;
}

int requireWriter(const LinkOptions& link, const char* command, std::FILE* err) {
    if (!link.port.empty() || !link.imageFile.empty()) return STATUS_OK;
    sayf(err,
         "%s: no writer named: give --port DEVICE (see romwriter --list-ports) or --image "
         "FILE, or set ROMWRITER_PORT or port in the config file",
         command);
    return STATUS_USAGE;
}

}  // namespace cli
