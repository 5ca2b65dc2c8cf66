// The image file: 512 bytes, bank 0 then bank 1, read whole and replaced whole.
#include "platform/image_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/printable_name.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"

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

}  // namespace

Status writeImageFile(const char* path, const rom::RomImage& rom) {
    const FileBytes bytes = fileBytes(rom);
    return replaceFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Status readImageFile(const char* path, rom::RomImage& rom) {
    Status why;
    off_t size = 0;
    const FileDescriptor file = openRegularFileForReading(path, why, &size);
    if (!file.valid()) return why;
    if (size != IMAGE_FILE_SIZE) {
        return Status::failure(
            Fault::NOT_AN_IMAGE_FILE, 0, "%s is not an image file: it has %lld bytes, not %d",
            PrintableName(path).c_str(), static_cast<long long>(size), IMAGE_FILE_SIZE);
    }
    FileBytes bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return cannotRead(path, n == 0 ? EIO : errno);
        got += static_cast<std::size_t>(n);
    }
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
        return Status::failure(Fault::NO_IMAGE_MARK, 0,
                               "%s has no image mark: byte 15 is 0x%02X, not 0x%02X",
                               PrintableName(path).c_str(), id, rom::IMAGE_ID);
    }
    const std::uint8_t range = image.headerByte(rom::header::RANGE);
    if (range != rom::RANGE_U && range != rom::RANGE_V) {
        return Status::failure(
            Fault::UNKNOWN_RANGE, 0,
            "%s has no known frequency range: byte 14 is 0x%02X, not 0x%02X (U) or 0x%02X (V)",
            PrintableName(path).c_str(), range, rom::RANGE_U, rom::RANGE_V);
    }
    return Status::success();
}

}  // namespace platform
