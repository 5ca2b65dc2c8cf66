// Backups of every image read from, sent to, or not yet sent to the ROM writer: 512-byte
// files in one folder, named by local time, a number within the second and the kind
// (see backup_name.h). A backup never replaces another file.
#pragma once

#include <array>
#include <climits>
#include <ctime>

#include "platform/backup_name.h"
#include "platform/status.h"
#include "platform/user_folders.h"
#include "rom/image.h"

namespace platform {

using BackupPath = std::array<char, PATH_MAX>;

// Where backups go, or why there is no such place (no home folder, a name too long).
struct BackupFolder {
    Status found;
    BackupPath path{};
};

// romwriter/images in the user's data folder: $XDG_DATA_HOME/romwriter/images, or
// ~/.local/share/romwriter/images.
BackupFolder defaultBackupFolder(const UserEnvironment& env);
// A folder the user named (--backup-dir).
BackupFolder namedBackupFolder(const char* folder);

class ImageBackup {
  public:
    virtual ~ImageBackup() = default;
    // Saves the image as a new file; saved is then its full path.
    virtual Status save(BackupKind kind, const rom::RomImage& image, BackupPath& saved) = 0;
};

class BackupClock {
  public:
    virtual ~BackupClock() = default;
    virtual std::tm localNow() = 0;
};

class SystemBackupClock : public BackupClock {
  public:
    std::tm localNow() override;
};

// Keeps bytes as a new backup of `kind` made at t: written whole into a temporary file
// in the folder and synced, then linked to the first number of the second that no
// backup of any kind has taken (link() fails on a name taken meanwhile, so two programs
// saving in the same second never write over each other), and the temporary removed.
// A kill at any moment leaves no name of a backup that is not whole. Returns 0 (saved
// is the backup's path), or an errno: EEXIST when every number of the second is taken.
// Only async-signal-safe calls: the signal handler keeps its image this way too.
int keepBackup(const char* folder, const std::tm& t, BackupKind kind, const char* bytes,
               std::size_t length, BackupPath& saved);
// mkdir -p, each new folder 0700 (a backup holds a customer's radio plan); 0 or errno.
// Async-signal-safe.
int makeBackupFolders(const char* folder);

// Why a backup could not be kept, in the same words after a save and in the signal
// handler: `error` as makeBackupFolders (MAKE_FOLDER) or keepBackup (KEEP) returned it.
// Async-signal-safe.
enum class BackupStep { MAKE_FOLDER, KEEP };
Status backupFailure(BackupStep step, const char* folder, int error);

// The backups in a folder on the disk. The folder and its parents are made on the first
// save; each image is kept as above.
class FolderBackup : public ImageBackup {
  public:
    FolderBackup(const BackupFolder& folder, BackupClock& clock) : folder_(folder), clock_(clock) {}
    Status save(BackupKind kind, const rom::RomImage& image, BackupPath& saved) override;
    const BackupFolder& folder() const { return folder_; }

  private:
    BackupFolder folder_;
    BackupClock& clock_;
};

}  // namespace platform
