// The backup folder on the disk: finding it, making it, and claiming a new name in it.
// Making the folder and claiming a name use only async-signal-safe calls, so the
// signal handler keeps its unsent image by the same rules as every other backup.
#include "platform/image_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_descriptor.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

constexpr const char* BELOW_DATA_HOME = "romwriter/images";
constexpr const char* BELOW_HOME = ".local/share/romwriter/images";
// Two digits within one second keep every name the same width, so the names sort by
// time even where a locale's collation skips the punctuation; more is a runaway clock.
constexpr int MOST_IN_ONE_SECOND = 99;
constexpr BackupKind KINDS[] = {BackupKind::READ, BackupKind::SENT, BackupKind::UNSENT};

BackupFolder folderOf(const char* format, const char* base, const char* below) {
    BackupFolder folder;
    const int length = std::snprintf(folder.path.data(), folder.path.size(), format, base, below);
    if (length < 0 || static_cast<std::size_t>(length) >= folder.path.size()) {
        folder.found =
            Status::failure(Fault::BAD_NAME, ENAMETOOLONG, "backup folder name too long: %s",
                            PrintableName(base).c_str());
    }
    return folder;
}

bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

const char* kindName(BackupKind kind) {
    switch (kind) {
        case BackupKind::READ:
            return "read";
        case BackupKind::SENT:
            return "sent";
        case BackupKind::UNSENT:
            break;
    }
    return "unsent";
}

// A name put together without snprintf, which a signal handler may not call.
class NameBuilder {
  public:
    explicit NameBuilder(BackupPath& out) : out_(out) {}
    void text(const char* s) {
        while (*s != '\0') put(*s++);
    }
    void number(int value, int width) {
        char digits[12];
        for (int i = width - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        for (int i = 0; i < width; ++i) put(digits[i]);
    }
    // False when the name did not fit.
    bool finish() {
        if (used_ >= out_.size()) return false;
        out_[used_] = '\0';
        return true;
    }

  private:
    void put(char c) {
        if (used_ < out_.size()) out_[used_] = c;
        ++used_;
    }
    BackupPath& out_;
    std::size_t used_ = 0;
};

bool backupName(BackupPath& out, const char* folder, const std::tm& t, int number,
                BackupKind kind) {
    NameBuilder name(out);
    name.text(folder);
    const std::size_t length = std::strlen(folder);
    if (length == 0 || folder[length - 1] != '/') name.text("/");
    name.number(t.tm_year + 1900, 4);
    name.number(t.tm_mon + 1, 2);
    name.number(t.tm_mday, 2);
    name.text("-");
    name.number(t.tm_hour, 2);
    name.number(t.tm_min, 2);
    name.number(t.tm_sec, 2);
    name.text("-");
    name.number(number, 2);
    name.text("-");
    name.text(kindName(kind));
    name.text(".rom");
    return name.finish();
}

bool numberTaken(const char* folder, const std::tm& t, int number) {
    for (BackupKind kind : KINDS) {
        BackupPath other{};
        struct stat info {};
        if (backupName(other, folder, t, number, kind) && ::lstat(other.data(), &info) == 0) {
            return true;
        }
    }
    return false;
}

// What stands at `part` when mkdir said it exists but it is no folder to go into. Only
// `part` is named: the folder's path would say it again, and the backup row of the
// screens has no room for it twice.
Status notAFolder(const char* part) {
    struct stat info {};
    if (::lstat(part, &info) == 0 && S_ISLNK(info.st_mode)) {
        return Status::failure(Fault::NO_FOLDER, ENOENT,
                               "%s: a symbolic link to nothing that exists",
                               PrintableName(part).c_str());
    }
    return Status::failure(Fault::NO_FOLDER, ENOTDIR, "%s: not a folder",
                           PrintableName(part).c_str());
}

// Why makeBackupFolders failed, found again, said for a person.
Status folderFailure(const char* folder, int error) {
    BackupPath part{};
    const std::size_t length = std::strlen(folder);
    for (std::size_t end = 1; end <= length; ++end) {
        if (end < length && folder[end] != '/') continue;
        std::memcpy(part.data(), folder, end);
        part.at(end) = '\0';
        struct stat info {};
        if (::stat(part.data(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        if (error == EEXIST || error == ENOTDIR) return notAFolder(part.data());
        break;
    }
    return Status::failure(Fault::SYSTEM, error, "cannot make the backup folder %s: %s",
                           PrintableName(folder).c_str(), std::strerror(error));
}

}  // namespace

int makeBackupFolders(const char* folder) {
    BackupPath part{};
    const std::size_t length = std::strlen(folder);
    if (length >= part.size()) return ENAMETOOLONG;
    for (std::size_t end = 1; end <= length; ++end) {
        if (end < length && folder[end] != '/') continue;
        std::memcpy(part.data(), folder, end);
        part[end] = '\0';
        if (::mkdir(part.data(), 0700) == 0) continue;
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::stat(part.data(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        return error;
    }
    return 0;
}

int claimBackupName(const char* folder, const std::tm& t, BackupKind kind, BackupPath& saved) {
    for (int number = 1; number <= MOST_IN_ONE_SECOND; ++number) {
        if (numberTaken(folder, t, number)) continue;
        if (!backupName(saved, folder, t, number, kind)) return -ENAMETOOLONG;
        const int fd =
            ::open(saved.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;  // another program took it meanwhile
        if (fd < 0) return -errno;
        return fd;
    }
    return -EEXIST;
}

BackupFolder defaultBackupFolder(const char* xdgDataHome, const char* home) {
    if (absolute(xdgDataHome)) return folderOf("%s/%s", xdgDataHome, BELOW_DATA_HOME);
    if (absolute(home)) return folderOf("%s/%s", home, BELOW_HOME);
    BackupFolder none;
    if (home != nullptr && home[0] != '\0') {
        none.found = Status::failure(
            Fault::NO_FOLDER, 0,
            "no folder for backups: HOME (%s) is not an absolute path (use --backup-dir)",
            PrintableName(home).c_str());
    } else {
        none.found = Status::failure(Fault::NO_FOLDER, 0,
                                     "no folder for backups: HOME is not set (use --backup-dir)");
    }
    return none;
}

BackupFolder namedBackupFolder(const char* folder) {
    return folderOf("%s%s", folder, "");
}

std::tm SystemBackupClock::localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

Status FolderBackup::save(BackupKind kind, const rom::RomImage& image, BackupPath& saved) {
    if (!folder_.found.ok) return folder_.found;
    const char* folder = folder_.path.data();
    const int made = makeBackupFolders(folder);
    if (made != 0) return folderFailure(folder, made);

    const int fd = claimBackupName(folder, clock_.localNow(), kind, saved);
    if (fd == -EEXIST) {
        return Status::failure(Fault::NAMES_USED, EEXIST,
                               "cannot make a backup in %s: %d files of the same second",
                               PrintableName(folder).c_str(), MOST_IN_ONE_SECOND);
    }
    if (fd == -ENAMETOOLONG) {
        return Status::failure(Fault::SYSTEM, ENAMETOOLONG, "cannot make a backup in %s: %s",
                               PrintableName(folder).c_str(), std::strerror(ENAMETOOLONG));
    }
    if (fd < 0) return cannotWrite(saved.data(), -fd);
    ::close(fd);
    const Status written = writeImageFile(saved.data(), image);
    if (!written.ok) ::unlink(saved.data());  // no empty claim left to pass for a backup
    return written;
}

}  // namespace platform
