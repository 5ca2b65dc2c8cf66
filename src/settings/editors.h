// The value-drawing routines of the settings editors that take more than one value,
// and the one way every editor places a text at a screen position.
#pragma once

#include "program/program.h"

namespace settings {

// Row 0..2 is drawn highlighted.
void drawBatterySaveValues(program::Program& p, int row, int onTime, int offTime, int resumeTime);
// Row 0..1 is drawn highlighted.
void drawTimeOutValues(program::Program& p, int row, int txTime, int txInhTime);

// Writes text at a screen column and row (1-based) in light grey on black.
inline void writeOnScreen(program::Program& p, int column, int row, const char* text) {
    p.con.textMode();
    p.con.textColor(platform::LIGHT_GREY);
    p.con.textBackground(platform::BLACK);
    p.con.writeAt(column, row, text);
}

}  // namespace settings
