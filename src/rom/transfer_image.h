// The changes DATA TRANSFER makes to the image before every pass, so the ROM holds the
// image mark, the CH IND numbers and, with two banks, the header in either bank.
#pragma once

#include "rom/image.h"

namespace rom {

// Before every pass: bank 0 byte 15 = IMAGE_ID (writeIdByte), the CH IND numbers into
// bank 0's CH IND area and, with two banks, bank 1's (writeChannelNumbers), and with two
// banks bytes 0..15 of bank 0 into bank 1 (copyHeaderToBank1). The one home of what a
// transfer adds: the screen, the commands, the imports and the backups all call it.
void prepareForTransfer(RomImage& image, const ChannelNumberTable& numbers, bool twoBanks);

// Bank 1 is in use when the banks differ in at least one byte: with one bank the writer
// holds bank 0 in both halves. DATA READ decides so, and so does every reader of a file.
bool bank1InUse(const RomImage& image);

// What the writer holds once every bank in use has gone out, as a read brings it back:
// with one bank, bank 0 goes out every time and stands in both halves.
RomImage imageAsHeld(const RomImage& sent, bool twoBanks);

// The image a transfer of `image` leaves in the writer: prepared as before every pass,
// then as held. What an import writes, so a file and a transfer agree.
RomImage transferredImage(const RomImage& image, const ChannelNumberTable& numbers, bool twoBanks);

// What the writer holds after a transfer of an image file, loaded as any file is: its
// banks in use as bank1InUse decides, its CH IND numbers from its own areas, header bytes 1
// and 2 those of its step as the restore reads it. It differs from the file only there and
// where bank 1's header row is not bank 0's.
RomImage fileAsTransferred(const RomImage& file);

}  // namespace rom
