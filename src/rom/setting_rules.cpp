// The steps each range's MINIMUM CH STEP box offers.
#include "rom/setting_rules.h"

namespace rom {

bool rangeOffersStep(FreqRange range, int stepIndex) {
    const bool v = range == RANGE_CHOICE_V;
    const int highest = v ? V_STEP_MAX : U_STEP_MAX;
    for (int choice = 0; choice <= highest; ++choice) {
        if (stepIndexForChoice(v, choice) == stepIndex) return true;
    }
    return false;
}

}  // namespace rom
