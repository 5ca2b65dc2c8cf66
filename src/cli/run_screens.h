// Where the backups go, for the screens, `backups` and `config` alike.
#pragma once

#include <string>

#include "cli/commands.h"
#include "platform/image_backup.h"

namespace cli {

// --backup-dir (or the config's backup_dir) when given, else the default folder from the
// environment.
platform::BackupFolder backupFolderFor(const std::string& backupDir);

}  // namespace cli
