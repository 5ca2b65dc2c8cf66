// The log file: O_APPEND so every write lands at the end whoever else adds to it, and
// fdatasync after each line (its length is part of what that syncs). A file made here is
// synced into its folder once, or a pulled plug could lose the file with its lines. Each
// line is added under an flock, so two runs on one file give it one first line, and a line
// the disk had no room for is taken back whole rather than left as half a row.
#include "platform/line_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"
#include "platform/same_file.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

constexpr int FLAGS = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Held while a line is added. Where the file system has no locks the line is added all
// the same: one run at a time is then the technician's to keep.
class LineLock {
  public:
    explicit LineLock(int fd) : fd_(fd) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~LineLock() { ::flock(fd_, LOCK_UN); }
    LineLock(const LineLock&) = delete;
    LineLock& operator=(const LineLock&) = delete;

  private:
    int fd_;
};

}  // namespace

Status LineLog::open(const char* path, std::string_view firstLine) {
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
        const Status synced = syncFolder(folderOf(path_).c_str(), path);
        if (!synced.ok) return synced;
    }
    const LineLock lock(file_.get());
    // Looked at under the lock: another run may have given the file its first line since.
    if (::fstat(file_.get(), &info) != 0) return cannotWrite(path, errno);
    empty_ = info.st_size == 0;
    if (empty_ && !firstLine.empty()) return addLocked(firstLine);
    return Status::success();
}

Status LineLog::add(std::string_view line) {
    if (!file_.valid()) return cannotWrite(path_.c_str(), EBADF);
    const LineLock lock(file_.get());
    return addLocked(line);
}

Status LineLog::addLocked(std::string_view line) {
    struct stat info {};
    if (::fstat(file_.get(), &info) != 0) return cannotWrite(path_.c_str(), errno);
    std::string text;
    if (info.st_size > 0) {
        char last = '\n';
        if (::pread(file_.get(), &last, 1, info.st_size - 1) != 1)
            return cannotRead(path_.c_str(), errno);
        if (last != '\n') text += '\n';
    }
    text += line;
    errno = 0;
    if (!writeAll(file_.get(), text.data(), text.size())) {
        const int error = errno != 0 ? errno : ENOSPC;
        // What went out of the line is taken back: a row is in the log whole or not at all.
        if (::ftruncate(file_.get(), info.st_size) == 0) ::fdatasync(file_.get());
        return cannotWrite(path_.c_str(), error);
    }
    if (::fdatasync(file_.get()) != 0) return cannotWrite(path_.c_str(), errno);
    empty_ = false;
    return Status::success();
}

}  // namespace platform
