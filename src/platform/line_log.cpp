// The log file: O_APPEND so every write lands at the end whoever else adds to it, and
// fdatasync after each line (its length is part of what that syncs). A file made here is
// synced into its folder once, or a pulled plug could lose the file with its lines.
#include "platform/line_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

constexpr int FLAGS = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The folder that holds path, synced so that a new name in it lasts a crash.
int syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid()) return errno;
    return ::fsync(directory.get()) != 0 && errno != EINVAL ? errno : 0;
}

}  // namespace

Status LineLog::open(const char* path) {
    path_ = path;
    file_ = FileDescriptor(::open(path, FLAGS | O_CREAT | O_EXCL, 0666));
    const bool made = file_.valid();
    if (!made && errno == EEXIST) file_ = FileDescriptor(::open(path, FLAGS));
    if (!file_.valid()) return cannotWrite(path, errno);
    struct stat info {};
    if (::fstat(file_.get(), &info) != 0) return cannotWrite(path, errno);
    if (!S_ISREG(info.st_mode)) {
        const Status refused = notRegularFile(path, info.st_mode);
        file_.close();
        return refused;
    }
    if (made) {
        const int error = syncFolderOf(path_);
        if (error != 0) return cannotWrite(path, error);
    }
    empty_ = info.st_size == 0;
    needsLineEnd_ = false;
    if (!empty_) {
        char last = '\n';
        if (::pread(file_.get(), &last, 1, info.st_size - 1) != 1) return cannotRead(path, errno);
        needsLineEnd_ = last != '\n';
    }
    return Status::success();
}

Status LineLog::add(std::string_view line) {
    if (!file_.valid()) return cannotWrite(path_.c_str(), EBADF);
    std::string text;
    if (needsLineEnd_) text += '\n';
    text += line;
    errno = 0;
    if (!writeAll(file_.get(), text.data(), text.size()))
        return cannotWrite(path_.c_str(), errno != 0 ? errno : ENOSPC);
    if (::fdatasync(file_.get()) != 0) return cannotWrite(path_.c_str(), errno);
    needsLineEnd_ = false;
    empty_ = false;
    return Status::success();
}

}  // namespace platform
