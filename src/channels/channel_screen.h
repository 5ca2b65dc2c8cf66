// The CH DATA item of the main menu: the channel overview, the CH DATA screen and its
// editor loop with the CH NO., CH IND and CH STORE fields.
#pragma once

#include "app/handlers.h"
#include "app/program.h"

namespace channels {

// runChannelData(p), the item's handler, is declared with the other handlers.

// The overview: Left/Right pick the channel; returns Enter or Esc.
int chooseChannel(app::Program& p);
void drawOverviewValues(app::Program& p);
void drawChannelScreen(app::Program& p);
// The editor key loop; returns on Esc, storing nothing.
void editChannel(app::Program& p);

// The Enter actions of CH NO., CH IND and CH STORE.
void chooseChannelNumber(app::Program& p);
void chooseChIndNumber(app::Program& p);
void storeAndGoOn(app::Program& p);

}  // namespace channels
