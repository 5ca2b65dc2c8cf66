// The value-drawing routines of the settings editors that take more than one value.
#pragma once

#include "program/program.h"

namespace settings {

// Row 0..2 is drawn highlighted.
void drawBatterySaveValues(program::Program& p, int row, int onTime, int offTime, int resumeTime);
// Row 0..1 is drawn highlighted.
void drawTimeOutValues(program::Program& p, int row, int txTime, int txInhTime);

}  // namespace settings
