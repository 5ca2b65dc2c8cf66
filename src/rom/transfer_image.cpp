// The image mark, the CH IND areas and bank 1's header copy.
#include "rom/transfer_image.h"

#include "rom/restore.h"
#include "rom/settings_codes.h"

namespace rom {

namespace {

void writeIdByte(RomImage& image) {
    image.headerByte(header::ID) = IMAGE_ID;
}

void writeChannelNumbers(RomImage& image, const ChannelNumberTable& numbers, bool twoBanks) {
    const int banks = twoBanks ? 2 : 1;
    for (int b = 0; b < banks; ++b) {
        for (int e = 0; e < SLOTS_PER_BANK; ++e) {
            // CH IND numbers are kept in 0..99 or came from such a byte, so a byte holds them.
            const std::uint16_t number =
                numbers.at(static_cast<std::size_t>(b * SLOTS_PER_BANK + e));
            image.at(b, chIndOffset(e)) = static_cast<std::uint8_t>(number);
        }
    }
}

void copyHeaderToBank1(RomImage& image) {
    for (int offset = 0; offset < header::SIZE; ++offset) image.at(1, offset) = image.at(0, offset);
}

}  // namespace

void prepareForTransfer(RomImage& image, const ChannelNumberTable& numbers, bool twoBanks) {
    writeIdByte(image);
    writeChannelNumbers(image, numbers, twoBanks);
    if (twoBanks) copyHeaderToBank1(image);
}

bool bank1InUse(const RomImage& image) {
    return image.bank[0] != image.bank[1];
}

RomImage imageAsHeld(const RomImage& sent, bool twoBanks) {
    RomImage held = sent;
    if (!twoBanks) held.bank[1] = held.bank[0];
    return held;
}

RomImage transferredImage(const RomImage& image, const ChannelNumberTable& numbers, bool twoBanks) {
    RomImage sent = image;
    prepareForTransfer(sent, numbers, twoBanks);
    return imageAsHeld(sent, twoBanks);
}

RomImage fileAsTransferred(const RomImage& file) {
    const bool twoBanks = bank1InUse(file);
    // Loading a file restores its step, which writes the step's own bytes 1 and 2.
    RomImage loaded = file;
    writeRefDivider(loaded, readMenuSettings(file, MenuSettings{}).step);
    return transferredImage(loaded, restoreChannelNumbers(file, twoBanks, numberedChannels()),
                            twoBanks);
}

}  // namespace rom
