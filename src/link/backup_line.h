// The backup that DATA READ and DATA TRANSFER make of the image, and the row that says
// where it went (or why it could not be made: the read or transfer goes on regardless).
#pragma once

#include <array>

#include "platform/image_backup.h"
#include "program/program.h"
#include "rom/image.h"

namespace writerlink {

inline constexpr int BACKUP_ROW = 24;  // free on both screens, between the detail and the prompt

// What the backup row says; empty when backups are off.
struct BackupLine {
    std::array<char, 81> text{};
    bool failed = false;
};

// Saves the image through the program's backup store and shows the line.
BackupLine saveBackup(program::Program& p, platform::BackupKind kind, const rom::RomImage& image);

// Draws the line again (after a screen that cleared it); nothing when it is empty.
void drawBackupLine(program::Program& p, const BackupLine& line);

}  // namespace writerlink
