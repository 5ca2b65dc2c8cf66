// The main menu as it is drawn and walked: the action labels, the highlight on an item's
// value and the cursor keys that move it.
#pragma once

#include "program/program.h"

namespace menu {

using program::Program;

void drawActionLabels(Program& p);
// The main loop's redraw: cleared screen, values 0..9, labels.
void redrawMainScreen(Program& p);
void highlightItem(Program& p, int k);
void unhighlightItem(Program& p, int k);
// Moves the highlight with the cursor keys until Enter; returns the item chosen.
int navigateMenu(Program& p, int k);

}  // namespace menu
