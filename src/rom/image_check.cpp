// The image mark first: bytes without it are no image at all, whatever byte 14 holds.
#include "rom/image_check.h"

#include "rom/range.h"

namespace rom {

ImageFault imageFault(const RomImage& image) {
    if (image.headerByte(header::ID) != IMAGE_ID) return ImageFault::NO_MARK;
    FreqRange range{};
    if (!rangeOfImage(image, range)) return ImageFault::UNKNOWN_RANGE;
    return ImageFault::NONE;
}

}  // namespace rom
