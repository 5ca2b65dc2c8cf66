// Reading the backup folder at a few system calls a file, so a folder of years of
// backups lists at once: the folder's entries once (d_type passes over what is no
// regular file without a stat), then per backup openat on the open folder with
// O_NOFOLLOW, one read of a byte more than an image, close; fstat only for a file that
// is not 512 bytes.
#include "platform/backup_listing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "platform/file_descriptor.h"
#include "platform/image_file.h"

namespace platform {

namespace {

auto order(const ListedBackup& b) {
    const BackupName& n = b.name;
    return std::tie(n.year, n.month, n.day, n.hour, n.minute, n.second, n.number, b.file);
}

}  // namespace

int BackupListing::open(const char* folder) {
    backups_.clear();
    directory_ = Directory(::opendir(folder));
    if (!directory_.valid()) return errno;
    const int dirFd = ::dirfd(directory_.get());
    errno = 0;
    while (const dirent* entry = ::readdir(directory_.get())) {
        ListedBackup backup;
        if (!parseBackupName(entry->d_name, backup.name)) continue;
        if (entry->d_type == DT_UNKNOWN) {
            // Some file systems do not say the type in the entry.
            struct stat info {};
            if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(info.st_mode)) {
                continue;
            }
        } else if (entry->d_type != DT_REG) {
            continue;
        }
        backup.file = entry->d_name;
        backups_.push_back(std::move(backup));
    }
    if (errno != 0) return errno;
    std::sort(backups_.begin(), backups_.end(),
              [](const ListedBackup& a, const ListedBackup& b) { return order(a) < order(b); });
    return 0;
}

BackupRead BackupListing::read(const ListedBackup& backup, rom::RomImage& image) const {
    BackupRead result;
    // O_NONBLOCK: should a named pipe take the name after the folder was read, open()
    // does not wait for a writer.
    const FileDescriptor file(::openat(::dirfd(directory_.get()), backup.file.c_str(),
                                       O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.valid()) {
        result.error = errno;
        result.outcome = result.error == ENOENT || result.error == ELOOP ? BackupRead::GONE
                                                                         : BackupRead::CANNOT_READ;
        return result;
    }
    // A byte more than an image asked for: from a regular file, one read that brings
    // exactly 512 has reached its end, so a whole backup needs no stat. The folder said
    // it was a regular file; only what is not 512 bytes is looked at again, for its size
    // or for what took its name meanwhile.
    std::uint8_t bytes[IMAGE_FILE_SIZE + 1];
    std::size_t got = 0;
    int readError = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::read(file.get(), bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            readError = errno;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got == IMAGE_FILE_SIZE) break;
    }
    if (readError == 0 && got == IMAGE_FILE_SIZE) {
        imageOfFileBytes(bytes, image);
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result.error = errno;
        result.outcome = BackupRead::CANNOT_READ;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = BackupRead::GONE;
        return result;
    }
    if (readError != 0) {
        result.error = readError;
        result.outcome = BackupRead::CANNOT_READ;
        return result;
    }
    result.size = static_cast<long long>(info.st_size);
    result.outcome = BackupRead::WRONG_SIZE;
    return result;
}

}  // namespace platform
