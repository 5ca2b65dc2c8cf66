// The steps in kHz, and the ones each range's MINIMUM CH STEP box offers.
#include "rom/setting_rules.h"

namespace rom {

int stepIndexOfKhz(double khz) {
    for (int i = 0; i < static_cast<int>(STEP_KHZ.size()); ++i) {
        if (khz == STEP_KHZ.at(static_cast<std::size_t>(i))) return i;
    }
    return -1;
}

bool rangeOffersStep(FreqRange range, int stepIndex) {
    const bool v = range == RANGE_CHOICE_V;
    const int highest = v ? V_STEP_MAX : U_STEP_MAX;
    for (int choice = 0; choice <= highest; ++choice) {
        if (stepIndexForChoice(v, choice) == stepIndex) return true;
    }
    return false;
}

}  // namespace rom
