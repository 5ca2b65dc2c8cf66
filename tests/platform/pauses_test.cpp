// The screen's and the link's pauses: --pace sets the link's alone.
#include "platform/pauses.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

// Stands in for real waiting: two TimedPauses, one for the screen and one for the link, note the
// microseconds they ask for in separate clocks.
class RecordingClock : public PauseClock {
  public:
    void pauseFor(long micros) override { pauses.push_back(micros); }
    std::vector<long> pauses;
};

TEST(TimedPauses, PaceSetsTheLinkPausesOnly) {
    for (long pace : {0L, 250L, 1000L, 3000L}) {
        RecordingClock screenClock, linkClock;
        TimedPauses screen(screenClock, NOMINAL_SHORT_PAUSE_MICROS);
        TimedPauses link(linkClock, pace);
        screen.shortPause();
        link.shortPause();
        screen.longPause();
        link.longPause();
        // A long pause is 30 short ones: pace 250 gives the link 250 and 7500, and pace 0 gives it
        // 0 twice.
        EXPECT_EQ(screenClock.pauses, (std::vector<long>{1000, 30000})) << pace;
        EXPECT_EQ(linkClock.pauses, (std::vector<long>{pace, 30 * pace})) << pace;
    }
}

}  // namespace
