// CH STORE's changes to the image, in one place: the channel screen, the profile build
// and the channel-plan import all store a channel through it.
#pragma once

#include "rom/image.h"

namespace rom {

// The record into its slot, the header's priority channel after PRIORITY on/off, and
// chInd into the CH IND numbers (a changed number renumbers the slot and every one after
// it). True when the slot lies in bank 1: the image then uses both banks.
bool storeRecord(RomImage& image, ChannelNumberTable& numbers, int slot,
                 const ChannelRecord& record, bool priority, int chInd);

}  // namespace rom
