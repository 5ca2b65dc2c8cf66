// FREQ RANGE and MINIMUM CH STEP: the two choices every other setting depends on.
#include "app/choice_selector.h"
#include "app/handlers.h"
#include "app/screen.h"
#include "settings/range.h"

namespace settings {

using app::text6;

namespace {
constexpr app::ChoiceLabels RANGE_LABELS = {text6("  U   "), text6("  V   "), app::SIX_BLANKS,
                                            app::SIX_BLANKS, app::SIX_BLANKS};
}  // namespace

// The main loop refuses this item once a channel is stored.
void chooseFreqRange(app::Program& p) {
    const int choice = app::chooseLabel(p, app::ITEM_FREQ_RANGE, 1, RANGE_LABELS);
    applyFreqRange(p.state, choice == 1 ? RANGE_CHOICE_V : RANGE_CHOICE_U);
}

void chooseChannelStep(app::Program& p) {
    app::ProgramState& s = p.state;
    if (!s.rangeChosen() || s.storedChannelCount != 0) {
        app::refusalBeep(p);
        return;
    }
    const bool v = inRangeV(s);
    const int choice = app::chooseLabel(p, app::ITEM_CH_STEP, v ? V_STEP_MAX : U_STEP_MAX,
                                        v ? V_STEP_LABELS : U_STEP_LABELS);
    s.stepIndex = static_cast<std::int16_t>(stepIndexForChoice(s, choice));
    writeRefDivider(s);
}

}  // namespace settings
