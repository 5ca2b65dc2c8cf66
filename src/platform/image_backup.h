// Backups of every image read from or sent to the ROM writer: 512-byte files in one
// folder, named by local time and kind (20261222-101500-read.rom) so that ls lists them
// in order and says which is which. A backup never replaces another file.
#pragma once

#include <array>
#include <climits>
#include <ctime>

#include "platform/status.h"
#include "rom/image.h"

namespace platform {

enum class BackupKind { READ, SENT };

using BackupPath = std::array<char, PATH_MAX>;

// Where backups go, or why there is no such place (no home folder, a name too long).
struct BackupFolder {
    Status found;
    BackupPath path{};
};

// $XDG_DATA_HOME/romwriter/images, or ~/.local/share/romwriter/images when XDG_DATA_HOME
// is unset or not absolute (as the XDG rules say a relative one must be ignored).
// Either may be null.
BackupFolder defaultBackupFolder(const char* xdgDataHome, const char* home);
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

// The backups in a folder on the disk. The folder and its parents are made on the first
// save (new ones private: 0700); a name already taken gets -2, -3 ... before ".rom".
// The name is claimed with O_EXCL first, so two programs saving in the same second
// never write over each other, then filled whole by writeImageFile.
class FolderBackup : public ImageBackup {
  public:
    FolderBackup(const BackupFolder& folder, BackupClock& clock) : folder_(folder), clock_(clock) {}
    Status save(BackupKind kind, const rom::RomImage& image, BackupPath& saved) override;

  private:
    BackupFolder folder_;
    BackupClock& clock_;
};

}  // namespace platform
