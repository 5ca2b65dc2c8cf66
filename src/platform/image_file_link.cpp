// The image-file writer: passes in, an image file out; an image file in, passes out.
#include "platform/image_file_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/printable_name.h"
#include "platform/regular_file.h"
#include "rom/image.h"

namespace platform {

namespace {

constexpr int FILE_SIZE = rom::BANK_COUNT * rom::BANK_SIZE;
using FileBytes = std::array<std::uint8_t, FILE_SIZE>;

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

LinkStatus cannotWrite(const char* path, int error) {
    return LinkStatus::failure("cannot write %s: %s", PrintableName(path).c_str(),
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

LinkStatus findTarget(const char* path, Target& target) {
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
            return LinkStatus::failure(
                "cannot write %s: a symbolic link to a file that is not there",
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
    return LinkStatus::success();
}

// Whole or not at all: a temporary file beside the target, fsync, a rename over the
// target, fsync of the directory. A temporary left by a kill reads .NAME.romwriter-XXXXXX.
LinkStatus writeImageFile(const char* path, const rom::RomImage& rom) {
    Target target;
    const LinkStatus found = findTarget(path, target);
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
    return LinkStatus::success();
}

LinkStatus readImageFile(const char* path, rom::RomImage& rom) {
    LinkStatus why;
    const int fd = openRegularFileForReading(path, why);
    if (fd < 0) return why;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return LinkStatus::failure("cannot read %s: %s", PrintableName(path).c_str(),
                                   std::strerror(error));
    }
    if (info.st_size != FILE_SIZE) {
        ::close(fd);
        return LinkStatus::failure("%s is not an image file: %lld bytes, not %d",
                                   PrintableName(path).c_str(),
                                   static_cast<long long>(info.st_size), FILE_SIZE);
    }
    FileBytes bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n == 0 ? EIO : errno;
            ::close(fd);
            return LinkStatus::failure("cannot read %s: %s", PrintableName(path).c_str(),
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
    return LinkStatus::success();
}

}  // namespace

ImageFileLink::ImageFileLink(std::string_view path) {
    if (path.size() >= path_.size()) {
        pathTooLong_ = true;
        path = path.substr(0, path_.size() - 1);
    }
    path.copy(path_.data(), path.size());
}

LinkStatus ImageFileLink::open() {
    if (pathTooLong_) {
        return LinkStatus::failure("image file name too long: %s...",
                                   PrintableName(path_.data()).c_str());
    }
    sent_.fill(rom::NO_VALUE);
    sentCount_ = 0;
    stored_ = false;
    loaded_ = false;
    sendPosition_ = 0;
    return LinkStatus::success();
}

LinkStatus ImageFileLink::send(std::uint8_t byte) {
    // Four passes hold the image whatever the banks; later ones repeat it.
    if (sentCount_ >= rom::RX_STREAM_LENGTH) return LinkStatus::success();
    sent_.at(static_cast<std::size_t>(sentCount_++)) = byte;
    if (sentCount_ == 1) {
        // A file that cannot be written is told at once, not after two passes.
        Target target;
        const LinkStatus writable = findTarget(path_.data(), target);
        if (!writable.ok) return writable;
    }
    if (sentCount_ % rom::PASS_LENGTH != 0) return LinkStatus::success();
    return storeReceived();
}

// The file is written only once a whole image has come: bank 0 and then a second pass,
// bank 1 or bank 0 again (one bank in use, stored twice, as a read of that stream gives).
// A lone bank-0 pass could be either image, so it is not guessed at.
LinkStatus ImageFileLink::storeReceived() {
    const rom::DecodedImage decoded = rom::decodeStream(sent_, rom::RomImage{});
    if (!decoded.complete) return LinkStatus::success();
    const LinkStatus status = writeImageFile(path_.data(), decoded.banks);
    if (status.ok) stored_ = true;
    return status;
}

LinkStatus ImageFileLink::finishTransfer() {
    if (sentCount_ == 0 || stored_) return LinkStatus::success();
    const int passes = std::min(sentCount_, rom::RX_STREAM_LENGTH) / rom::PASS_LENGTH;
    return LinkStatus::failure("image file unchanged: %d whole pass%s arrived, an image takes 2",
                               passes, passes == 1 ? "" : "es");
}

LinkStatus ImageFileLink::loadImage() {
    rom::RomImage rom{};
    const LinkStatus status = readImageFile(path_.data(), rom);
    if (!status.ok) return status;
    twoBanks_ = rom::banksDiffer(rom);
    passes_[0] = rom::encodePass(rom.bank[0], 0);
    passes_[1] = rom::encodePass(rom.bank[1], 1);
    loaded_ = true;
    return status;
}

ReceiveOutcome ImageFileLink::receive(std::uint8_t& byte, int, Keyboard&, LinkStatus& why) {
    if (!loaded_) {
        why = loadImage();
        if (!why.ok) return ReceiveOutcome::FAILED;
    }
    const long pass = sendPosition_ / rom::PASS_LENGTH;
    const int bank = twoBanks_ ? static_cast<int>(pass % 2) : 0;
    byte = passes_.at(static_cast<std::size_t>(bank))
               .at(static_cast<std::size_t>(sendPosition_ % rom::PASS_LENGTH));
    ++sendPosition_;
    return ReceiveOutcome::BYTE;
}

}  // namespace platform
