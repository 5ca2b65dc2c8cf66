// The steps each range's MINIMUM CH STEP box offers.
#include "rom/setting_rules.h"

namespace rom {

bool rangeOffersStep(FreqRange range, ChannelStep step) {
    const StepChoices& choices = stepChoices(range);
    for (int choice = 0; choice < choices.count; ++choice) {
        if (choices.steps.at(static_cast<std::size_t>(choice)) == step) return true;
    }
    return false;
}

}  // namespace rom
