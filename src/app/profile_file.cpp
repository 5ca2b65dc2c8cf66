// Reading and replacing the profile's text file.
#include "app/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printable_name.h"
#include "platform/regular_file.h"

namespace app {

namespace {

// The error number is a parameter because callers save errno before clean-up calls such as close
// and unlink, which may overwrite it.
platform::Status cannot(const char* verb, const char* path, int error) {
    return platform::Status::failure("cannot %s %s: %s", verb,
                                     platform::PrintableName(path).c_str(), std::strerror(error));
}

// write may take fewer bytes than asked: if 4096 of 10000 go out, the loop continues with the
// remaining 5904. An interrupted call is repeated, and a return of 0 counts as failure so the loop
// cannot spin.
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

}  // namespace

// When the open fails, text keeps its old contents. When a read fails midway, it holds the part
// read so far.
platform::Status readTextFile(const char* path, std::string& text) {
    platform::Status why;
    const int fd = platform::openRegularFileForReading(path, why);
    if (fd < 0) return why;
    text.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return cannot("read", path, error);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return platform::Status::success();
}

// The text goes to a temporary file in the target's own directory, which is then renamed over the
// target. A failure before the rename leaves the old file untouched, and sharing the directory
// matters because rename cannot cross file systems.
platform::Status writeTextFile(const char* path, const std::string& text) {
    // A symbolic link is written through to its target, so the link stays a link.
    char resolved[PATH_MAX];
    std::string target = path;
    struct stat info {};
    bool exists = false;
    if (::realpath(path, resolved) != nullptr) {
        target = resolved;
        if (::stat(resolved, &info) != 0) return cannot("write", path, errno);
        if (!S_ISREG(info.st_mode)) return platform::notRegularFile(path, info.st_mode);
        // Renaming needs write permission on the directory only, so without this test a read-only
        // file would be replaced.
        if (::access(resolved, W_OK) != 0) return cannot("write", path, errno);
        exists = true;
    } else if (errno != ENOENT) {
        return cannot("write", path, errno);
    }
    const std::size_t slash = target.rfind('/');
    // "a.toml" gives ".", "/a.toml" gives "/" and "dir/a.toml" gives "dir".
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) return cannot("write", path, EISDIR);
    std::string temp = directory + "/." + base + ".romwriter-XXXXXX";
    // mkstemp fills in the six X's inside temp itself, so the later rename and unlink use the real
    // name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return cannot("write", path, errno);
    mode_t mode = 0;
    if (exists) {
        mode = info.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so the old mask is put back at once. A mask of 022
        // gives a new file mode 0644, where mkstemp alone would leave it 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The data is synced before the rename, so that after a crash the target's name does not lead
    // to contents that never reached the disk.
    const bool written =
        ::fchmod(fd, mode) == 0 && writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    // close stands first so that it runs even after a failed write, whose own error is then the
    // one reported.
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temp.c_str());
        return cannot("write", path, error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return cannot("write", path, error);
    }
    // Syncing the directory makes the rename itself durable. A failure from here on is reported
    // although the new text is already in place.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return cannot("write", path, errno);
    // EINVAL means the file system cannot sync a directory, which is not counted as a failed
    // write.
    const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(dirFd);
    if (!synced) return cannot("write", path, syncError);
    return platform::Status::success();
}

}  // namespace app
