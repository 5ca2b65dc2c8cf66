// The link's settings as the command line and the config file take them: the defaults and
// the bounds of the pace and the read time-out, in one place for both readers.
#pragma once

namespace app {

inline constexpr long MAX_PACE_MICROS = 1000000;
inline constexpr long MAX_READ_TIMEOUT = 3600;

}  // namespace app
