// Byte access by record and the start-up pattern of the ROM image.
#include "rom/image.h"

namespace rom {

ChannelRecord readRecord(const RomImage& rom, int slot) {
    const SlotLocation where = slotLocation(slot);
    ChannelRecord record{};
    for (int j = 0; j < RECORD_SIZE; ++j) {
        record.at(j) = rom.at(where.bank, recordByteOffset(where.position, j));
    }
    return record;
}

void writeRecord(RomImage& rom, int slot, const ChannelRecord& record) {
    const SlotLocation where = slotLocation(slot);
    for (int j = 0; j < RECORD_SIZE; ++j) {
        rom.at(where.bank, recordByteOffset(where.position, j)) = record.at(j);
    }
}

ChannelNumberTable numberedChannels() {
    ChannelNumberTable numbers{};
    for (int i = 0; i < SLOT_COUNT; ++i) numbers.at(i) = static_cast<std::uint16_t>(i + 1);
    return numbers;
}

void fillBlankImage(RomImage& rom) {
    for (RomBank& b : rom.bank) {
        b.fill(0);
        for (int offset = 17; offset < BANK_SIZE; offset += 4) b.at(offset) = EMPTY_MARKER;
    }
}

void presetNoTone(RomImage& rom) {
    constexpr std::array<int, 18> toneOffsets = {48,  52,  56,  60,  96,  100, 104, 108, 144,
                                                 148, 152, 156, 192, 196, 200, 204, 240, 244};
    for (RomBank& b : rom.bank) {
        for (int k : toneOffsets) {
            b.at(k) = NO_TONE_CODE;
            b.at(k + 1) = NO_TONE_CODE;
        }
    }
}

RomImage blankImage() {
    RomImage rom;
    fillBlankImage(rom);
    presetNoTone(rom);
    return rom;
}

}  // namespace rom
