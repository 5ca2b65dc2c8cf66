// The choice selector every setting editor picks a value with: up to five
// six-character labels side by side in a green box, Left/Right to move, Enter to take.
#pragma once

#include <array>

#include "program/program.h"

namespace program {

using ChoiceLabels = std::array<Text6, 5>;

// Labels above maxIndex are never choosable; returns the chosen index and puts its
// label into ValueText[item].
int chooseLabel(Program& p, int item, int maxIndex, const ChoiceLabels& labels);
void drawChoiceCell(Program& p, int i, const ChoiceLabels& labels);

}  // namespace program
