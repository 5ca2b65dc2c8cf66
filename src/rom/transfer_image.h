// The changes DATA TRANSFER makes to the image before every pass, so the ROM holds the
// image mark, the CH IND numbers and, with two banks, the header in either bank.
#pragma once

#include "rom/image.h"

namespace rom {

// Bank 0 byte 15 = IMAGE_ID.
void writeIdByte(RomImage& image);
// The CH IND numbers into bank 0's CH IND area and, with two banks, bank 1's.
void writeChannelNumbers(RomImage& image, const ChannelNumberTable& numbers, bool twoBanks);
// Bytes 0..15 of bank 0 into bank 1, so either bank carries the header.
void copyHeaderToBank1(RomImage& image);
// All three, as a transfer leaves the image: what the writer is sent.
void prepareForTransfer(RomImage& image, const ChannelNumberTable& numbers, bool twoBanks);

// What the writer holds once every bank in use has gone out, as a read brings it back:
// with one bank, bank 0 goes out every time and stands in both halves.
RomImage imageAsHeld(const RomImage& sent, bool twoBanks);

}  // namespace rom
