// The program's two sets of pauses: the screen's (how long a message stands), always of
// the nominal length, and the link's, whose short pause --pace sets for the ROM writer.
#pragma once

#include "platform/devices.h"

namespace platform {

inline constexpr long NOMINAL_SHORT_PAUSE_MICROS = 1000;
inline constexpr long SHORT_PAUSES_PER_LONG = 30;

// Where the time of a pause goes: the terminal shows the screen, then sleeps.
class PauseClock {
  public:
    virtual ~PauseClock() = default;
    virtual void pauseFor(long micros) = 0;
};

class TimedPauses final : public Pauses {
  public:
    TimedPauses(PauseClock& clock, long shortPauseMicros)
        : clock_(clock), shortPauseMicros_(shortPauseMicros) {}
    void shortPause() override { clock_.pauseFor(shortPauseMicros_); }
    void longPause() override { clock_.pauseFor(SHORT_PAUSES_PER_LONG * shortPauseMicros_); }

  private:
    PauseClock& clock_;
    long shortPauseMicros_;
};

}  // namespace platform
