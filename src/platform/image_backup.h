// Backups of every image read from, sent to, or not yet sent to the ROM writer: 512-byte
// files in one folder, named by local time, a number within the second and the kind
// (20261222-101500-01-read.rom), so that ls lists them in order in any locale.
// A backup never replaces another file.
#pragma once

#include <array>
#include <climits>
#include <ctime>

#include "platform/status.h"
#include "platform/user_folders.h"
#include "rom/image.h"

namespace platform {

// UNSENT: what was in memory, unlike anything read, loaded or sent, when the program ended.
enum class BackupKind { READ, SENT, UNSENT };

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

// The first number of a second that no backup of any kind has taken yet, claimed for
// `kind` with O_EXCL so that two programs saving in the same second never write over
// each other. Returns the new, empty file's descriptor (saved is its path), or -errno.
// Only async-signal-safe calls: the signal handler claims its name this way too.
int claimBackupName(const char* folder, const std::tm& t, BackupKind kind, BackupPath& saved);
// mkdir -p, each new folder 0700 (a backup holds a customer's radio plan); 0 or errno.
// Async-signal-safe.
int makeBackupFolders(const char* folder);

// The backups in a folder on the disk. The folder and its parents are made on the first
// save; the name is claimed as above, then filled whole by writeImageFile.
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
