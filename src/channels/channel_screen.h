// The CH DATA item of the main menu: the channel overview, the CH DATA screen and its
// editor loop with the CH NO., CH IND and CH STORE fields.
#pragma once

#include "program/program.h"

namespace channels {

// The CH DATA item: the overview, then the CH DATA screen, until Esc on the overview.
void runChannelData(program::Program& p);

// The overview: Left/Right pick the channel; returns Enter or Esc.
int chooseChannel(program::Program& p);
void drawOverviewValues(program::Program& p);
void drawChannelScreen(program::Program& p);
// The editor key loop; returns on Esc, storing nothing.
void editChannel(program::Program& p);

// The Enter actions of CH NO., CH IND and CH STORE.
void chooseChannelNumber(program::Program& p);
void chooseChIndNumber(program::Program& p);
void storeAndGoOn(program::Program& p);

}  // namespace channels
