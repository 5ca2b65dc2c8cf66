// The steps of the screens' start that can be tried without a terminal: the image
// --load names, and where the backups go.
#pragma once

#include <cstdio>

#include "app/commands.h"
#include "platform/image_backup.h"
#include "rom/image.h"

namespace app {

// Reads path as DATA READ would accept it. 0, or the exit status (3: unreadable or not
// 512 bytes; 6: no image mark or no known range) with one line on err.
int loadStartImage(const char* path, rom::RomImage& image, std::FILE* err);

// --backup-dir, or the default folder from the environment.
platform::BackupFolder backupFolderFor(const ScreenOptions& options);

}  // namespace app
