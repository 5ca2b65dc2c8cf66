// The choice selector every setting editor picks a value with: up to five
// six-character labels side by side in a green box, Left/Right to move, Enter to take.
#pragma once

#include "program/program.h"

namespace program {

using rom::ChoiceLabels;

// Labels above maxIndex are never choosable; returns the chosen index and puts its
// label into ValueText[item].
int chooseLabel(Program& p, int item, int maxIndex, const ChoiceLabels& labels);
void drawChoiceCell(Program& p, int i, const ChoiceLabels& labels);

}  // namespace program
