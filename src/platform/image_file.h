// The image file: 512 bytes, bank 0 then bank 1. The one reader and writer of it, for
// the image-file writer, the commands and the backups alike, with every message about
// it in one place. Names in messages are printable (no escape reaches the terminal).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

#include "platform/status.h"
#include "rom/image.h"

namespace platform {

inline constexpr int IMAGE_FILE_SIZE = rom::BANK_COUNT * rom::BANK_SIZE;

using ImageFileBytes = std::array<std::uint8_t, IMAGE_FILE_SIZE>;
// The bytes of the file that holds the image.
ImageFileBytes imageFileBytes(const rom::RomImage& image);
// The image in a file's 512 bytes.
void imageOfFileBytes(const std::uint8_t* bytes, rom::RomImage& image);

// A regular file of exactly 512 bytes, opened without ever blocking (a FIFO or a device
// is refused, not waited on). With modified, also when the file read was last written.
Status readImageFile(const char* path, rom::RomImage& image, std::time_t* modified = nullptr);

// Whole or not at all: a temporary file beside the target (.NAME.romwriter-XXXXXX),
// fsync, a rename over the target, fsync of the directory. A symbolic link is written
// through to its target; an existing file keeps its mode; a file the user may not write
// is refused and left alone.
Status writeImageFile(const char* path, const rom::RomImage& image);

// The tests DATA READ makes of what it is sent (rom::imageFault): "NAME has no image
// mark: ...", "NAME has no known frequency range: ...".
Status checkImageContent(const char* path, const rom::RomImage& image);

// The same reasons in the words that follow a file's name where it is named apart
// (the backups listing): "no image mark: byte 15 is 0x00, not 0xAA", or ok.
Status imageContentFault(const rom::RomImage& image);
// "not an image file: it has 5 bytes, not 512".
Status imageSizeFault(long long size);

}  // namespace platform
