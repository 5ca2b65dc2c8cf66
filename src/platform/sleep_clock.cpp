// Sleeping to deadlines on the monotonic clock.
#include "platform/sleep_clock.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace platform {

std::int64_t monotonicMicros() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

SleepClock::SleepClock() {
    // The default slack of 50 us would add a twentieth to every pause of a millisecond.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
}

void SleepClock::pauseFor(long micros) {
    if (micros <= 0) return;
    const std::int64_t now = monotonicMicros();
    const std::int64_t lateness = now - nextDeadline_;
    nextDeadline_ = (lateness >= 0 && lateness < CATCH_UP_MICROS ? nextDeadline_ : now) + micros;
    const timespec until{static_cast<time_t>(nextDeadline_ / 1000000),
                         static_cast<long>(nextDeadline_ % 1000000) * 1000};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace platform
