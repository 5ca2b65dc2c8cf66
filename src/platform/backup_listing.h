// The backup folder as romwriter backups reads it: the folder read once, every name of
// a backup in it that is a regular file (a symbolic link is never followed, a folder or
// a device never opened), oldest first, and each file read through the open folder.
#pragma once

#include <dirent.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/backup_name.h"
#include "rom/image.h"

namespace platform {

// An open folder, closed on every way out.
class Directory {
  public:
    Directory() = default;
    explicit Directory(DIR* dir) : dir_(dir) {}
    ~Directory() {
        if (dir_ != nullptr) ::closedir(dir_);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    Directory& operator=(Directory&& other) noexcept {
        std::swap(dir_, other.dir_);
        return *this;
    }

    DIR* get() const { return dir_; }
    bool valid() const { return dir_ != nullptr; }

  private:
    DIR* dir_ = nullptr;
};

struct ListedBackup {
    std::string file;  // its name in the folder
    BackupName name;
};

// What reading one backup found.
struct BackupRead {
    enum Outcome {
        WHOLE,        // 512 bytes, in the image
        WRONG_SIZE,   // size bytes
        CANNOT_READ,  // error
        GONE,         // no longer a regular file of that name: nothing to list
    } outcome = WHOLE;
    long long size = 0;
    int error = 0;
};

class BackupListing {
  public:
    // Reads the folder's names: 0, or the errno of opening it (ENOENT: there is none).
    int open(const char* folder);
    // Oldest first: by the time and number the names say, then by name.
    const std::vector<ListedBackup>& backups() const { return backups_; }
    BackupRead read(const ListedBackup& backup, rom::RomImage& image) const;

  private:
    Directory directory_;
    std::vector<ListedBackup> backups_;
};

}  // namespace platform
