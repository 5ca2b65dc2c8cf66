// FREQ RANGE and MINIMUM CH STEP: the two choices every other setting depends on.
#include "program/choice_selector.h"
#include "program/image_state.h"
#include "program/screen.h"
#include "settings/settings_items.h"

namespace settings {

using namespace rom;

// The main loop refuses this item once a channel is stored.
void chooseFreqRange(program::Program& p) {
    const int choice =
        program::chooseLabel(p, program::ITEM_FREQ_RANGE, RANGE_CHOICE_V, RANGE_LABELS);
    applyFreqRange(p.state, choice == RANGE_CHOICE_V ? RANGE_CHOICE_V : RANGE_CHOICE_U);
}

void chooseChannelStep(program::Program& p) {
    program::ProgramState& s = p.state;
    if (!s.rangeChosen() || s.storedChannelCount != 0) {
        program::refusalBeep(p);
        return;
    }
    const FreqRange range = inRangeV(s) ? RANGE_CHOICE_V : RANGE_CHOICE_U;
    const int choice = program::chooseLabel(p, program::ITEM_CH_STEP, stepChoices(range).count - 1,
                                            stepChoiceLabels(range));
    s.stepIndex = stepForChoice(range, choice);
    writeRefDivider(s);
}

}  // namespace settings
