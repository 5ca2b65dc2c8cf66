// The link's settings as the command line and the config file take them: the defaults and
// the bounds of the pace and the read time-out, in one place for both readers.
#pragma once

#include "platform/pauses.h"

namespace platform {

// Unless told otherwise, the link pauses as long as the screen does.
inline constexpr long DEFAULT_PACE_MICROS = platform::NOMINAL_SHORT_PAUSE_MICROS;
inline constexpr long MIN_PACE_MICROS = 0;
inline constexpr long MAX_PACE_MICROS = 1000000;

inline constexpr int DEFAULT_READ_TIMEOUT = 10;
inline constexpr long MIN_READ_TIMEOUT = 1;
inline constexpr long MAX_READ_TIMEOUT = 3600;

}  // namespace platform
