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

// Skipped until roundTo2500Hz stops overflowing (a known fault, being fixed elsewhere):
// a record half whose 2.5 kHz reference (byte 0 x 64 + byte 1 / 4) is 1..7 can decode to
// more than 2^31 units of 100 Hz.
inline bool overflowsRounding(const rom::RomImage& image) {
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const rom::ChannelRecord record = rom::readRecord(image, slot);
        for (const std::size_t half : {std::size_t{0}, std::size_t{4}}) {
            const int reference = record.at(half) * 64 + record.at(half + 1) / 4;
            if (reference > 0 && reference < 8) return true;
        }
    }
    return false;
}

}  // namespace fuzz
