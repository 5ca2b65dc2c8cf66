// CH STORE and the channel load: the screen and state around the record codec, which
// moves one channel between the working record and its slot of the image.
#pragma once

#include "program/program.h"

namespace channels {

// Writes the working record into the slot of currentChannel, the PRIORITY switch into
// the header, chIndEdit into the CH IND numbers (renumbering the channels after it),
// and shows "END OF CH DATA STORE" on row 22.
void storeChannel(program::Program& p);
// Fills the working record from the slot of currentChannel and draws it, ending with
// the highlight on CH NO.
void loadChannel(program::Program& p);

}  // namespace channels
