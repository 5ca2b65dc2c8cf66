// Whether 512 bytes are an image the program takes: the tests DATA READ makes of what
// it is sent, in one place for every reader of an image file (the words are platform's).
#pragma once

#include "rom/image.h"

namespace rom {

enum class ImageFault {
    NONE,
    NO_MARK,        // bank 0 byte 15 is not IMAGE_ID
    UNKNOWN_RANGE,  // byte 14 names neither range
};

ImageFault imageFault(const RomImage& image);

}  // namespace rom
