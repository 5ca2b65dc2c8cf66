// The raw stream DATA READ receives: four passes' worth of byte values.
#pragma once

#include <array>
#include <cstdint>

namespace rom {

inline constexpr int PASS_LENGTH = 560;
inline constexpr int RX_STREAM_LENGTH = 4 * PASS_LENGTH;

// 16-bit words so a failed read can be stored as a value outside 0..255, which decoding skips.
using RxStream = std::array<std::uint16_t, RX_STREAM_LENGTH>;

}  // namespace rom
