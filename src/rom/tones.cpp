// The CTCSS tone rows and the radio's code for each; a code is looked up, never computed.
#include "rom/tones.h"

#include "rom/image.h"

namespace rom {

constexpr std::array<double, TONE_ROWS> CtcssToneTable = {
    67.0,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,  94.8,  97.4,  100.0, 103.5,
    107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 162.2,
    167.9, 173.8, 179.9, 186.2, 192.8, 203.5, 210.7, 218.1, 225.7, 233.6, 241.8, 250.3, 0.0};

// No formula gives these (row 4 is 0xF7, not 0xF4): keep them exactly as listed.
constexpr std::array<std::uint8_t, TONE_ROWS> ToneCodeTable = {
    0xFC, 0x7C, 0xF8, 0x3C, 0xF7, 0x78, 0xF0, 0x38, 0xEC, 0x74, 0xE8, 0x34, 0x70,
    0x30, 0x6C, 0x2C, 0x68, 0x28, 0x64, 0x24, 0x60, 0x20, 0x5C, 0x1C, 0x58, 0x18,
    0x54, 0x14, 0x50, 0x10, 0x4C, 0x0C, 0x48, 0x08, 0x44, 0x04, 0x40, 0x00, NO_TONE_CODE};

int toneRowOfCode(std::uint16_t code) {
    for (int k = 0; k < TONE_ROWS; ++k) {
        if (ToneCodeTable.at(static_cast<std::size_t>(k)) == code) return k;
    }
    return -1;
}

}  // namespace rom
