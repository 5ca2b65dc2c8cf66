// The writer's side of the wire, written out here again rather than taken from the
// program's encoder, so that what the program sends and reads is held to the writer's
// framing: a bank's pass, and the stream of passes a writer sends for an image.
// Header-only: the end-to-end tests, which link nothing of the program, use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "rom/image.h"

namespace testing_support {

using WireBytes = std::vector<std::uint8_t>;

inline constexpr int WRITER_PASS_BYTES = 560;
// What a writer sends for one read: four passes.
inline constexpr int WRITER_STREAM_BYTES = 4 * WRITER_PASS_BYTES;

// Sixteen lines, each the bank (0x10 + its number), the line (0x20 + its number) and 0x30,
// then the line's sixteen bytes, each as its high nibble + 0x40 and its low nibble + 0x50.
inline WireBytes passOf(const rom::RomBank& bank, int bankNumber) {
    WireBytes bytes;
    for (int line = 0; line < 16; ++line) {
        bytes.push_back(static_cast<std::uint8_t>(0x10 + bankNumber));
        bytes.push_back(static_cast<std::uint8_t>(0x20 + line));
        bytes.push_back(0x30);
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t v = bank.at(static_cast<std::size_t>(16 * line + i));
            bytes.push_back(static_cast<std::uint8_t>(0x40 + v / 16));
            bytes.push_back(static_cast<std::uint8_t>(0x50 + v % 16));
        }
    }
    return bytes;
}

inline WireBytes passOf(const rom::RomImage& image, int bank) {
    return passOf(image.bank.at(static_cast<std::size_t>(bank)), bank);
}

inline WireBytes passesOf(const rom::RomImage& image, std::initializer_list<int> banks) {
    WireBytes bytes;
    for (int bank : banks) {
        const WireBytes p = passOf(image, bank);
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
}

// `count` bytes of the writer's passes from byte `start` on: bank 0's over and over, or
// bank 0's and bank 1's in turn.
inline WireBytes writerStream(const rom::RomImage& image, bool alternate, int start = 0,
                              int count = WRITER_STREAM_BYTES) {
    const WireBytes passes[2] = {passOf(image, 0), passOf(image, 1)};
    WireBytes bytes;
    for (int at = start; at < start + count; ++at) {
        const int bank = alternate ? (at / WRITER_PASS_BYTES) % 2 : 0;
        bytes.push_back(passes[bank].at(static_cast<std::size_t>(at % WRITER_PASS_BYTES)));
    }
    return bytes;
}

// What a writer sends for an image: four passes, bank 0's and bank 1's in turn where the
// banks differ, else bank 0's alone.
inline WireBytes writerStream(const rom::RomImage& image) {
    return writerStream(image, image.bank[0] != image.bank[1]);
}

}  // namespace testing_support
