// The image file: 512 bytes, bank 0 then bank 1, read whole and replaced whole.
#include "platform/image_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printable_name.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"
#include "rom/image_check.h"

namespace platform {

ImageFileBytes imageFileBytes(const rom::RomImage& rom) {
    ImageFileBytes bytes{};
    for (int b = 0; b < rom::BANK_COUNT; ++b) {
        for (int offset = 0; offset < rom::BANK_SIZE; ++offset) {
            // The offset counts on across banks: with 256-byte banks, offset 14 of bank 1 lands at
            // byte 270. imageOfFileBytes undoes exactly this layout, so the two must change
            // together.
            bytes.at(static_cast<std::size_t>(b * rom::BANK_SIZE + offset)) = rom.at(b, offset);
        }
    }
    return bytes;
}

// The caller must hand over at least IMAGE_FILE_SIZE readable bytes, since no length comes with
// the pointer and it simply moves on by one bank after each copy.
void imageOfFileBytes(const std::uint8_t* bytes, rom::RomImage& rom) {
    for (rom::RomBank& bank : rom.bank) {
        std::memcpy(bank.data(), bytes, bank.size());
        bytes += bank.size();
    }
}

Status writeImageFile(const char* path, const rom::RomImage& rom) {
    const ImageFileBytes bytes = imageFileBytes(rom);
    return replaceFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Status readImageFile(const char* path, rom::RomImage& rom, std::time_t* modified) {
    Status why;
    off_t size = 0;
    const FileDescriptor file = openRegularFileForReading(path, why, &size, modified);
    if (!file.valid()) return why;
    // Refused before a byte is read, so a longer file is not taken for an image by its first 512
    // bytes. The two texts join as "NAME is not an image file: it has 5 bytes, not 512".
    if (size != IMAGE_FILE_SIZE) {
        return Status::failure(Fault::NOT_AN_IMAGE_FILE, 0, "%s is %s", PrintableName(path).c_str(),
                               imageSizeFault(static_cast<long long>(size)).reason.data());
    }
    // Filled here first, so a read that fails halfway leaves the caller's image as it was.
    ImageFileBytes bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended early, having shrunk since its size was taken; read sets no
        // errno for that, so EIO stands in.
        if (n <= 0) return cannotRead(path, n == 0 ? EIO : errno);
        got += static_cast<std::size_t>(n);
    }
    imageOfFileBytes(bytes.data(), rom);
    return Status::success();
}

Status imageSizeFault(long long size) {
    return Status::failure(Fault::NOT_AN_IMAGE_FILE, 0, "not an image file: it has %lld bytes, not %d", size, IMAGE_FILE_SIZE);
}

Status imageContentFault(const rom::RomImage& image) {
    switch (rom::imageFault(image)) {
        case rom::ImageFault::NONE:
            break;
        case rom::ImageFault::NO_MARK:
            return Status::failure(Fault::NO_IMAGE_MARK, 0, "no image mark: byte 15 is 0x%02X, not 0x%02X",
                                   image.headerByte(rom::header::ID), rom::IMAGE_ID);
        case rom::ImageFault::UNKNOWN_RANGE:
            return Status::failure(
                Fault::UNKNOWN_RANGE, 0, "no known frequency range: byte 14 is 0x%02X, not 0x%02X (U) or 0x%02X (V)",
                image.headerByte(rom::header::RANGE), rom::RANGE_U, rom::RANGE_V);
    }
    return Status::success();
}

Status checkImageContent(const char* path, const rom::RomImage& image) {
    const Status fault = imageContentFault(image);
    if (fault.ok) return fault;
    // The kind is passed on unchanged, so a caller can still tell a missing mark from an unknown
    // range; only the text gains the name.
    return Status::failure(fault.kind, 0, "%s has %s", PrintableName(path).c_str(),
                           fault.reason.data());
}

}  // namespace platform
