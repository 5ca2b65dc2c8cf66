// The CTCSS tones the radio knows and the one-byte code it stores for each.
#pragma once

#include <array>
#include <cstdint>

namespace rom {

inline constexpr int TONE_ROWS = 39;
inline constexpr int NO_TONE_ROW = 38;

// Hz; the last row (0.0) is no tone.
extern const std::array<double, TONE_ROWS> CtcssToneTable;
// The codes follow no formula; the last row is NO_TONE_CODE.
extern const std::array<std::uint8_t, TONE_ROWS> ToneCodeTable;

// The row of a stored code, or -1 when no row has it (only from a read image).
int toneRowOfCode(std::uint16_t code);

}  // namespace rom
