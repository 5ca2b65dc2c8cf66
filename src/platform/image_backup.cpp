// The backup folder on the disk: finding it, making it, and claiming a new name in it.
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
constexpr int MOST_SAME_NAMES = 999;  // the same second and kind; more is a runaway clock

BackupFolder folderOf(const char* format, const char* base, const char* below) {
    BackupFolder folder;
    const int length = std::snprintf(folder.path.data(), folder.path.size(), format, base, below);
    if (length < 0 || static_cast<std::size_t>(length) >= folder.path.size()) {
        folder.found =
            Status::failure("backup folder name too long: %s", PrintableName(base).c_str());
    }
    return folder;
}

bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// mkdir -p, each new folder 0700: a backup holds a customer's radio plan.
Status makeFolders(const char* path) {
    BackupPath part{};
    const std::size_t length = std::strlen(path);
    for (std::size_t end = 1; end <= length; ++end) {
        if (end < length && path[end] != '/') continue;
        std::memcpy(part.data(), path, end);
        part.at(end) = '\0';
        if (::mkdir(part.data(), 0700) == 0) continue;
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::stat(part.data(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            return Status::failure("cannot make the backup folder %s: %s is not a folder",
                                   PrintableName(path).c_str(), PrintableName(part.data()).c_str());
        }
        return Status::failure("cannot make the backup folder %s: %s",
                               PrintableName(part.data()).c_str(), std::strerror(error));
    }
    return Status::success();
}

}  // namespace

BackupFolder defaultBackupFolder(const char* xdgDataHome, const char* home) {
    if (absolute(xdgDataHome)) return folderOf("%s/%s", xdgDataHome, BELOW_DATA_HOME);
    if (absolute(home)) return folderOf("%s/%s", home, BELOW_HOME);
    BackupFolder none;
    none.found = Status::failure("no folder for backups: HOME is not set (use --backup-dir)");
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
    const Status made = makeFolders(folder);
    if (!made.ok) return made;

    const std::tm t = clock_.localNow();
    const char* what = kind == BackupKind::READ ? "read" : "sent";
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%s", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, what);
    const char* slash = folder[0] != '\0' && folder[std::strlen(folder) - 1] == '/' ? "" : "/";
    for (int n = 1; n <= MOST_SAME_NAMES; ++n) {
        char suffix[16] = "";
        if (n > 1) std::snprintf(suffix, sizeof suffix, "-%d", n);
        const int length =
            std::snprintf(saved.data(), saved.size(), "%s%s%s%s.rom", folder, slash, stamp, suffix);
        if (length < 0 || static_cast<std::size_t>(length) >= saved.size()) {
            return Status::failure("cannot make a backup in %s: %s", PrintableName(folder).c_str(),
                                   std::strerror(ENAMETOOLONG));
        }
        FileDescriptor claim(
            ::open(saved.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!claim.valid() && errno == EEXIST) continue;
        if (!claim.valid()) return cannotWrite(saved.data(), errno);
        claim.close();
        const Status written = writeImageFile(saved.data(), image);
        if (!written.ok) ::unlink(saved.data());  // no empty claim left to pass for a backup
        return written;
    }
    return Status::failure("cannot make a backup in %s: %d files of the same second",
                           PrintableName(folder).c_str(), MOST_SAME_NAMES);
}

}  // namespace platform
