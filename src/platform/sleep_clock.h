// The link's pauses for the commands without a screen: plain sleeps, with no terminal
// to bring up to date first.
#pragma once

#include <cstdint>

#include "platform/pauses.h"

namespace platform {

// Microseconds on the monotonic clock, which no change of the time of day moves.
std::int64_t monotonicMicros();

// Pauses follow one another to absolute deadlines, so what each sleep oversleeps does
// not add up over the hundreds of pauses of a pass. A pause that starts late (the byte
// before it took long to leave the port) still lasts in full.
class SleepClock final : public PauseClock {
  public:
    static constexpr std::int64_t CATCH_UP_MICROS = 300;

    SleepClock();  // asks the kernel for microsecond wake-ups
    void pauseFor(long micros) override;

  private:
    std::int64_t nextDeadline_ = 0;
};

}  // namespace platform
