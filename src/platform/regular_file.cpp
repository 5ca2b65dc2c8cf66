// The non-blocking open of an image file. The type is tested by stat() before the open,
// so a device is never opened at all, and by fstat() after it, in case the name was
// replaced in between; O_NONBLOCK covers a FIFO slipped in at that moment.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printable_name.h"

namespace platform {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of another kind";
}

}  // namespace

Status cannotRead(const char* path, int error) {
    return Status::failure(Fault::SYSTEM, error, "cannot read %s: %s", PrintableName(path).c_str(),
                           std::strerror(error));
}

Status notRegularFile(const char* path, mode_t mode) {
    return Status::failure(Fault::NOT_REGULAR_FILE, 0, "%s: not a regular file but %s",
                           PrintableName(path).c_str(), kindOf(mode));
}

FileDescriptor openRegularFileForReading(const char* path, Status& why, off_t* size,
                                         std::time_t* modified) {
    struct stat info {};
    if (::stat(path, &info) != 0) {
        why = cannotRead(path, errno);
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        why = notRegularFile(path, info.st_mode);
        return {};
    }
    FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int fd = file.get();
    if (!file.valid()) {
        why = cannotRead(path, errno);
        return {};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        why = cannotRead(path, errno);
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        why = notRegularFile(path, info.st_mode);
        return {};
    }
    if (size != nullptr) *size = info.st_size;
    if (modified != nullptr) *modified = info.st_mtime;
    why = Status::success();
    return file;
}

}  // namespace platform
