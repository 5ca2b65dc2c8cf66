// Rebuilding the radio-wide settings and the CH IND numbers from an accepted read image.
#pragma once

#include "app/program_state.h"

namespace settings {

// Reads bank 0's header (and the CH IND areas) of s.romImage; writes stepIndex,
// ValueText 1..8, WorkValues 3..11, header bytes 1 and 2 and ChannelNumberTable.
void restoreSettings(app::ProgramState& s);

// Its first and last steps, also usable on their own.
void restoreChannelStep(app::ProgramState& s);
void restoreChannelNumbers(app::ProgramState& s);

}  // namespace settings
