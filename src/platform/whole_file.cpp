// Files written whole or not at all, and text files read whole without blocking.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/printable_name.h"
#include "platform/regular_file.h"
#include "platform/same_file.h"

namespace platform {

namespace {

// Where the image really goes: a symbolic link is followed to its target, so the link
// stays a link, and the temporary file goes beside the target. A name that does not
// exist yet is taken as it stands.
struct Target {
    std::array<char, PATH_MAX> path{};
    std::array<char, PATH_MAX> directory{};
    std::string_view base;  // in path
    bool exists = false;
    struct stat info {};
};

Status findTarget(const char* path, Target& target) {
    for (int look = 1;; ++look) {
        if (::realpath(path, target.path.data()) != nullptr) {
            target.exists = true;
            break;
        }
        const int error = errno;
        if (error != ENOENT) return cannotWrite(path, error);
        const MissingName now = lookAgain(path);
        if (now == MissingName::LINK_TO_NOTHING) return linkToNothing(path);
        if (now == MissingName::NOTHING || look == LOOKS_AT_A_NAME) {
            std::snprintf(target.path.data(), target.path.size(), "%s", path);
            break;
        }
    }
    if (target.exists) {
        if (::stat(target.path.data(), &target.info) != 0) return cannotWrite(path, errno);
        if (!S_ISREG(target.info.st_mode)) return notRegularFile(path, target.info.st_mode);
        // The file keeps its owner and mode, so a file the user may not write stays as it is.
        if (::access(target.path.data(), W_OK) != 0) return cannotWrite(path, errno);
    }
    const std::string_view full = target.path.data();
    const std::size_t slash = full.rfind('/');
    target.base = slash == std::string_view::npos ? full : full.substr(slash + 1);
    if (target.base.empty()) return cannotWrite(path, EISDIR);
    std::snprintf(target.directory.data(), target.directory.size(), "%s",
                  folderOf(target.path.data()).c_str());
    // The rename needs the directory: a missing or locked one is told before any pass.
    if (::access(target.directory.data(), W_OK | X_OK) != 0) return cannotWrite(path, errno);
    return Status::success();
}

}  // namespace

Status cannotWrite(const char* path, int error) {
    return Status::failure(Fault::SYSTEM, error, "cannot write %s: %s", PrintableName(path).c_str(),
                           std::strerror(error));
}

MissingName lookAgain(const char* path) {
    struct stat info {};
    if (::lstat(path, &info) != 0) return MissingName::NOTHING;
    // A link whose target was made meanwhile leads somewhere now.
    if (S_ISLNK(info.st_mode) && ::stat(path, &info) != 0) return MissingName::LINK_TO_NOTHING;
    return MissingName::APPEARED;
}

Status linkToNothing(const char* path) {
    return Status::failure(Fault::BAD_NAME, ENOENT,
                           "cannot write %s: a symbolic link to a file that is not there",
                           PrintableName(path).c_str());
}

bool writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}
Status syncFolder(const char* folder, const char* path) {
    const FileDescriptor directory(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid()) return cannotWrite(path, errno);
    if (::fsync(directory.get()) != 0 && errno != EINVAL) return cannotWrite(path, errno);
    return Status::success();
}

Status checkFileWritable(const char* path) {
    Target target;
    return findTarget(path, target);
}

// Whole or not at all: a temporary file beside the target, fsync, a rename over the
// target, fsync of the directory. A temporary left by a kill reads .NAME.romwriter-XXXXXX.
Status replaceFile(const char* path, const char* data, std::size_t size) {
    Target target;
    const Status found = findTarget(path, target);
    if (!found.ok) return found;

    std::array<char, 2 * PATH_MAX + 32> temp{};
    const int length = std::snprintf(temp.data(), temp.size(), "%s/.%.*s.romwriter-XXXXXX",
                                     target.directory.data(), static_cast<int>(target.base.size()),
                                     target.base.data());
    if (length < 0 || static_cast<std::size_t>(length) >= temp.size()) {
        return cannotWrite(path, ENAMETOOLONG);
    }
    FileDescriptor file(::mkstemp(temp.data()));
    if (!file.valid()) return cannotWrite(path, errno);
    const int fd = file.get();

    // mkstemp makes the file private: give it the old file's mode, or the mode any new
    // file of the user gets. The owner can only be kept where the system allows it
    // (the group, for a member); otherwise the file becomes the user's.
    mode_t mode = 0;
    if (target.exists) {
        if (::fchown(fd, target.info.st_uid, target.info.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), target.info.st_gid) != 0) {
            // Not ours to give away; the mode below still holds.
        }
        mode = target.info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (file.close() != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temp.data());
        return cannotWrite(path, error);
    }
    if (::rename(temp.data(), target.path.data()) != 0) {
        const int error = errno;
        ::unlink(temp.data());
        return cannotWrite(path, error);
    }
    // The rename lasts a crash only once the directory is on the disk too.
    return syncFolder(target.directory.data(), path);
}

Status readTextFile(const char* path, std::string& text, std::size_t limit) {
    Status why;
    const FileDescriptor file = openRegularFileForReading(path, why);
    if (!file.valid()) return why;
    text.clear();
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannotRead(path, errno);
        if (n == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
        if (text.size() > limit) {
            return Status::failure(Fault::TOO_LARGE, 0,
                                   "%s: larger than %zu bytes, too large to be read",
                                   PrintableName(path).c_str(), limit);
        }
    }
    return Status::success();
}

}  // namespace platform
