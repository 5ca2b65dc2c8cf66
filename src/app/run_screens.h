// The step of the screens' start that can be tried without a terminal: where the
// backups go.
#pragma once

#include "app/commands.h"
#include "platform/image_backup.h"

namespace app {

// --backup-dir, or the default folder from the environment.
platform::BackupFolder backupFolderFor(const ScreenOptions& options);

}  // namespace app
