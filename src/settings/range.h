// What choosing a frequency range or a channel step does to the state: the range
// reset of every radio-wide setting and the reference divider. No screen.
#pragma once

#include <array>

#include "app/program_state.h"

namespace settings {

enum FreqRange : int { RANGE_CHOICE_U = 0, RANGE_CHOICE_V = 1 };

// The labels of the MINIMUM CH STEP box per range; blanks fill the cells that cannot be chosen.
inline constexpr std::array<app::Text6, 5> V_STEP_LABELS = {
    app::text6("  2.5 "), app::text6("  5   "), app::text6(" 6.25 "), app::SIX_BLANKS,
    app::SIX_BLANKS};
inline constexpr std::array<app::Text6, 5> U_STEP_LABELS = {
    app::text6("  5   "), app::text6(" 6.25 "), app::SIX_BLANKS, app::SIX_BLANKS, app::SIX_BLANKS};
// The highest choosable index of each box.
inline constexpr int V_STEP_MAX = 2;
inline constexpr int U_STEP_MAX = 1;

// Reads stepIndex, writes header bytes 1 and 2.
void writeRefDivider(app::ProgramState& s);

// The range values, the range's default step and the defaults of items 2..9.
void applyFreqRange(app::ProgramState& s, FreqRange range);

// The step box offers 2.5 kHz only in the V range, so the same label index means a
// different stepIndex in U.
int stepIndexForChoice(const app::ProgramState& s, int choice);
bool inRangeV(const app::ProgramState& s);

}  // namespace settings
