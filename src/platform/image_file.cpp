// The image file: 512 bytes, bank 0 then bank 1, read whole and replaced whole.
#include "platform/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/printable_name.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

using FileBytes = std::array<std::uint8_t, IMAGE_FILE_SIZE>;

FileBytes fileBytes(const rom::RomImage& rom) {
    FileBytes bytes{};
    for (int b = 0; b < rom::BANK_COUNT; ++b) {
        for (int offset = 0; offset < rom::BANK_SIZE; ++offset) {
            bytes.at(static_cast<std::size_t>(b * rom::BANK_SIZE + offset)) = rom.at(b, offset);
        }
    }
    return bytes;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

Status cannotWrite(const char* path, int error) {
    return Status::failure("cannot write %s: %s", PrintableName(path).c_str(),
                           std::strerror(error));
}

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
    if (::realpath(path, target.path.data()) != nullptr) {
        target.exists = true;
        if (::stat(target.path.data(), &target.info) != 0) return cannotWrite(path, errno);
        if (!S_ISREG(target.info.st_mode)) return notRegularFile(path, target.info.st_mode);
        // The file keeps its owner and mode, so a file the user may not write stays as it is.
        if (::access(target.path.data(), W_OK) != 0) return cannotWrite(path, errno);
    } else {
        const int error = errno;
        struct stat info {};
        if (error != ENOENT) return cannotWrite(path, error);
        if (::lstat(path, &info) == 0) {
            return Status::failure("cannot write %s: a symbolic link to a file that is not there",
                                   PrintableName(path).c_str());
        }
        std::snprintf(target.path.data(), target.path.size(), "%s", path);
    }
    const std::string_view full = target.path.data();
    const std::size_t slash = full.rfind('/');
    target.base = slash == std::string_view::npos ? full : full.substr(slash + 1);
    if (target.base.empty()) return cannotWrite(path, EISDIR);
    const std::string_view directory = slash == std::string_view::npos ? "."
                                       : slash == 0                    ? "/"
                                                                       : full.substr(0, slash);
    std::snprintf(target.directory.data(), target.directory.size(), "%.*s",
                  static_cast<int>(directory.size()), directory.data());
    // The rename needs the directory: a missing or locked one is told before any pass.
    if (::access(target.directory.data(), W_OK | X_OK) != 0) return cannotWrite(path, errno);
    return Status::success();
}

}  // namespace

Status checkImageFileWritable(const char* path) {
    Target target;
    return findTarget(path, target);
}

// Whole or not at all: a temporary file beside the target, fsync, a rename over the
// target, fsync of the directory. A temporary left by a kill reads .NAME.romwriter-XXXXXX.
Status writeImageFile(const char* path, const rom::RomImage& rom) {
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
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return cannotWrite(path, errno);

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
    const FileBytes bytes = fileBytes(rom);
    const bool written =
        ::fchmod(fd, mode) == 0 && writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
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
    const int dirFd = ::open(target.directory.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return cannotWrite(path, errno);
    const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(dirFd);
    if (!synced) return cannotWrite(path, syncError);
    return Status::success();
}

Status readImageFile(const char* path, rom::RomImage& rom) {
    Status why;
    const int fd = openRegularFileForReading(path, why);
    if (fd < 0) return why;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Status::failure("cannot read %s: %s", PrintableName(path).c_str(),
                               std::strerror(error));
    }
    if (info.st_size != IMAGE_FILE_SIZE) {
        ::close(fd);
        return Status::failure("%s is not an image file: it has %lld bytes, not %d",
                               PrintableName(path).c_str(), static_cast<long long>(info.st_size),
                               IMAGE_FILE_SIZE);
    }
    FileBytes bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n == 0 ? EIO : errno;
            ::close(fd);
            return Status::failure("cannot read %s: %s", PrintableName(path).c_str(),
                                   std::strerror(error));
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    for (int b = 0; b < rom::BANK_COUNT; ++b) {
        for (int offset = 0; offset < rom::BANK_SIZE; ++offset) {
            rom.at(b, offset) = bytes.at(static_cast<std::size_t>(b * rom::BANK_SIZE + offset));
        }
    }
    return Status::success();
}

Status checkImageContent(const char* path, const rom::RomImage& image) {
    const std::uint8_t id = image.headerByte(rom::header::ID);
    if (id != rom::IMAGE_ID) {
        return Status::failure("%s has no image mark: byte 15 is 0x%02X, not 0x%02X",
                               PrintableName(path).c_str(), id, rom::IMAGE_ID);
    }
    const std::uint8_t range = image.headerByte(rom::header::RANGE);
    if (range != rom::RANGE_U && range != rom::RANGE_V) {
        return Status::failure(
            "%s has no known frequency range: byte 14 is 0x%02X, not 0x%02X (U) or 0x%02X (V)",
            PrintableName(path).c_str(), range, rom::RANGE_U, rom::RANGE_V);
    }
    return Status::success();
}

Status readAcceptedImageFile(const char* path, rom::RomImage& image) {
    const Status read = readImageFile(path, image);
    return read.ok ? checkImageContent(path, image) : read;
}

}  // namespace platform
