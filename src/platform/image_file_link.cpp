// The image-file writer: passes in, an image file out; an image file in, passes out.
#include "platform/image_file_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Whole or not at all: a temporary file beside the image, then a rename over it.
LinkStatus writeImageFile(const char* path, const rom::RomImage& rom) {
    std::array<char, PATH_MAX + 16> temp{};
    const int length = std::snprintf(temp.data(), temp.size(), "%s.XXXXXX", path);
    if (length < 0 || static_cast<std::size_t>(length) >= temp.size()) {
        return LinkStatus::failure("cannot write %s: name too long", path);
    }
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return LinkStatus::failure("cannot write %s: %s", path, std::strerror(errno));
    // mkstemp makes the file private; give it the mode any new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const FileBytes bytes = fileBytes(rom);
    const bool written = ::fchmod(fd, 0666 & ~mask) == 0 &&
                         writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temp.data());
        return LinkStatus::failure("cannot write %s: %s", path, std::strerror(error));
    }
    if (::rename(temp.data(), path) != 0) {
        const int error = errno;
        ::unlink(temp.data());
        return LinkStatus::failure("cannot write %s: %s", path, std::strerror(error));
    }
    return LinkStatus::success();
}

LinkStatus readImageFile(const char* path, rom::RomImage& rom) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LinkStatus::failure("cannot read %s: %s", path, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return LinkStatus::failure("cannot read %s: %s", path, std::strerror(error));
    }
    if (!S_ISREG(info.st_mode) || info.st_size != FILE_SIZE) {
        ::close(fd);
        return LinkStatus::failure("%s is not an image file: %lld bytes, not %d", path,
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
            return LinkStatus::failure("cannot read %s: %s", path, std::strerror(error));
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
    if (pathTooLong_) return LinkStatus::failure("image file name too long: %s...", path_.data());
    sent_.fill(rom::NO_VALUE);
    sentCount_ = 0;
    bank1CommandSeen_ = false;
    loaded_ = false;
    sendPosition_ = 0;
    return LinkStatus::success();
}

LinkStatus ImageFileLink::send(std::uint8_t byte) {
    // Four passes hold the image whatever the banks; later ones repeat it.
    if (sentCount_ >= rom::RX_STREAM_LENGTH) return LinkStatus::success();
    sent_.at(static_cast<std::size_t>(sentCount_++)) = byte;
    if (byte == rom::BANK_COMMAND_1) bank1CommandSeen_ = true;
    if (sentCount_ % rom::PASS_LENGTH != 0) return LinkStatus::success();
    return storeReceived();
}

LinkStatus ImageFileLink::storeReceived() {
    rom::DecodedImage decoded = rom::decodeStream(sent_, rom::RomImage{});
    if (!decoded.complete) {
        // Bank 0 alone, and no bank 1 on the way: the image has one bank.
        if (!decoded.bank0Complete || bank1CommandSeen_) return LinkStatus::success();
        decoded.banks.bank[1] = decoded.banks.bank[0];
    }
    return writeImageFile(path_.data(), decoded.banks);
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
