// PC key codes, as every key loop of the program reads them: one code at a time,
// a cursor key as 0 followed by its scan code.
#pragma once

namespace platform {

inline constexpr int KEY_PREFIX = 0;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESC = 27;
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_UP = 72;     // also 'H'
inline constexpr int KEY_DOWN = 80;   // also 'P'
inline constexpr int KEY_LEFT = 75;   // also 'K'
inline constexpr int KEY_RIGHT = 77;  // also 'M'

}  // namespace platform
