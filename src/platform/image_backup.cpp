// The backup folder on the disk: finding it, making it, and keeping a new backup in it.
// Making the folder and keeping a backup use only async-signal-safe calls, so the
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
#include "platform/plain_text.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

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

// folder/, ready for a name: one slash however many the folder was given with
// (--backup-dir kept/ or kept//), so the row and the listing show one name for a file.
void folderPart(PlainText& path, const char* folder) {
    std::size_t length = std::strlen(folder);
    while (length > 1 && folder[length - 1] == '/') --length;
    for (std::size_t k = 0; k < length; ++k) path.character(folder[k]);
    if (length == 0 || folder[length - 1] != '/') path.text("/");
}

bool backupPath(BackupPath& out, const char* folder, const std::tm& t, int number,
                BackupKind kind) {
    PlainText path(out.data(), out.size());
    folderPart(path, folder);
    if (!path.whole()) return false;
    return makeBackupName(t, number, kind, out.data() + path.length(),
                          out.size() - path.length()) != 0;
}

bool numberTaken(const char* folder, const std::tm& t, int number) {
    for (BackupKind kind : {BackupKind::READ, BackupKind::SENT, BackupKind::UNSENT}) {
        BackupPath other{};
        struct stat info {};
        if (backupPath(other, folder, t, number, kind) && ::lstat(other.data(), &info) == 0) {
            return true;
        }
    }
    return false;
}

// A new temporary file in the folder holding bytes, synced: .backup.romwriter-PID-N, a
// name no backup has, so one left by a kill is never listed. 0, or an errno.
int writeTemporary(const char* folder, const char* bytes, std::size_t length, BackupPath& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        PlainText path(temp.data(), temp.size());
        folderPart(path, folder);
        path.text(".backup.romwriter-").number(::getpid()).text("-").number(attempt);
        if (!path.whole()) return ENAMETOOLONG;
        const int fd =
            ::open(temp.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        const bool written = writeAll(fd, bytes, length) && ::fsync(fd) == 0;
        int error = errno;
        if (::close(fd) != 0 && written) error = errno;
        else if (written) return 0;
        ::unlink(temp.data());
        return error;
    }
    return EEXIST;
}

// The temporary given the name, unless the name is taken: link() never replaces, and
// where the file system has no hard links (FAT on a memory stick), a rename that may
// not replace stands in. 0, or an errno (EEXIST: taken).
int giveName(const char* temp, const char* name) {
    if (::link(temp, name) == 0) return 0;
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) return error;
    if (::renameat2(AT_FDCWD, temp, AT_FDCWD, name, RENAME_NOREPLACE) == 0) return 0;
    return errno == EINVAL ? error : errno;
}

Status failed(Fault kind, int error) {
    Status status;
    status.ok = false;
    status.kind = kind;
    status.error = error;
    return status;
}

// Why makeBackupFolders failed, found again, said for a person. When mkdir said a part
// exists but it is no folder to go into, only that part is named: the folder's path would
// say it again, and the backup row of the screens has no room for it twice.
Status folderFailure(const char* folder, int error) {
    BackupPath part{};
    const std::size_t length = std::strlen(folder);
    for (std::size_t end = 1; end <= length && end < part.size(); ++end) {
        if (end < length && folder[end] != '/') continue;
        std::memcpy(part.data(), folder, end);
        part.at(end) = '\0';
        struct stat info {};
        if (::stat(part.data(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        if (error != EEXIST && error != ENOTDIR) break;
        const bool link = ::lstat(part.data(), &info) == 0 && S_ISLNK(info.st_mode);
        Status status = failed(Fault::NO_FOLDER, link ? ENOENT : ENOTDIR);
        PlainText(status.reason.data(), status.reason.size())
            .text(PrintableName(part.data()).c_str())
            .text(link ? ": a symbolic link to nothing that exists" : ": not a folder");
        return status;
    }
    Status status = failed(Fault::SYSTEM, error);
    PlainText(status.reason.data(), status.reason.size())
        .text("cannot make the backup folder ")
        .text(PrintableName(folder).c_str())
        .text(": ")
        .text(::strerrordesc_np(error));
    return status;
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

int keepBackup(const char* folder, const std::tm& t, BackupKind kind, const char* bytes,
               std::size_t length, BackupPath& saved) {
    BackupPath temp{};
    const int written = writeTemporary(folder, bytes, length, temp);
    if (written != 0) return written;
    int result = EEXIST;
    for (int number = 1; number <= MOST_BACKUPS_IN_ONE_SECOND; ++number) {
        if (numberTaken(folder, t, number)) continue;
        if (!backupPath(saved, folder, t, number, kind)) {
            result = ENAMETOOLONG;
            break;
        }
        result = giveName(temp.data(), saved.data());
        if (result != EEXIST) break;  // EEXIST: another program took it meanwhile
    }
    // Renamed, the temporary is gone already; linked or not, it goes now.
    ::unlink(temp.data());
    if (result != 0) return result;
    // The new name lasts a crash only once the folder is on the disk too.
    const int directory = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return 0;
}

BackupFolder defaultBackupFolder(const UserEnvironment& env) {
    const UserPath data = userPath(UserFolder::DATA, "romwriter/images", env);
    BackupFolder folder;
    if (data.found.ok) {
        folder.path = data.path;
    } else {
        folder.found = Status::failure(Fault::NO_FOLDER, data.found.error,
                                       "no folder for backups: %s (use --backup-dir)",
                                       data.found.reason.data());
    }
    return folder;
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
    if (made != 0) return backupFailure(BackupStep::MAKE_FOLDER, folder, made);

    const ImageFileBytes bytes = imageFileBytes(image);
    const int error = keepBackup(folder, clock_.localNow(), kind,
                                 reinterpret_cast<const char*>(bytes.data()), bytes.size(), saved);
    return error == 0 ? Status::success() : backupFailure(BackupStep::KEEP, folder, error);
}

Status backupFailure(BackupStep step, const char* folder, int error) {
    if (step == BackupStep::MAKE_FOLDER) return folderFailure(folder, error);
    Status status = failed(error == EEXIST ? Fault::NAMES_USED : Fault::SYSTEM, error);
    PlainText reason(status.reason.data(), status.reason.size());
    reason.text(error == EEXIST || error == ENAMETOOLONG ? "cannot make a backup in "
                                                         : "cannot write in ");
    reason.text(PrintableName(folder).c_str()).text(": ");
    if (error == EEXIST) {
        reason.number(MOST_BACKUPS_IN_ONE_SECOND).text(" files of the same second");
    } else {
        reason.text(::strerrordesc_np(error));
    }
    return status;
}

}  // namespace platform
