// The raw stream DATA READ receives: four passes' worth of byte values.
#pragma once

#include <array>
#include <cstdint>

namespace rom {

inline constexpr int PASS_LENGTH = 560;
inline constexpr int RX_STREAM_LENGTH = 4 * PASS_LENGTH;

// 16-bit words so a failed read can be stored as a value outside 0..255, which decoding skips.
using RxStream = std::array<std::uint16_t, RX_STREAM_LENGTH>;

// A byte that arrived damaged on the line (a parity or framing error, or a break): the
// bits it came with under this flag. Decoding uses no pass that holds one.
inline constexpr std::uint16_t DAMAGED_FLAG = 0x8000;
constexpr std::uint16_t damagedValue(std::uint8_t byte) {
    return static_cast<std::uint16_t>(DAMAGED_FLAG | byte);
}
constexpr bool isDamaged(std::uint16_t value) {
    return (value & 0xFF00U) == DAMAGED_FLAG;
}

}  // namespace rom
