// An image from 512 input bytes, laid out as the image file holds it (bank 0, then bank 1).
#pragma once

#include <cstddef>
#include <cstdint>

#include "rom/image.h"

namespace fuzz {

inline constexpr std::size_t IMAGE_BYTES = rom::BANK_COUNT * rom::BANK_SIZE;

inline rom::RomImage imageOfBytes(const std::uint8_t* data) {
    rom::RomImage image{};
    for (int b = 0; b < rom::BANK_COUNT; ++b) {
        for (int offset = 0; offset < rom::BANK_SIZE; ++offset) {
            image.at(b, offset) = data[b * rom::BANK_SIZE + offset];
        }
    }
    return image;
}

}  // namespace fuzz
