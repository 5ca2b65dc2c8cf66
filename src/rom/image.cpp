// Byte access by record and the start-up pattern of the ROM image.
#include "rom/image.h"

namespace rom {

// A record is not contiguous: it lies in three groups of four bytes, 16 apart. Slot 20 is bank 1,
// position 2, at offsets 24..27, 40..43 and 56..59.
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
        // From 17 in steps of 4 this marks bytes 1, 5 and 9 of each record, and the CH IND area
        // too; the header row stays 0.
        for (int offset = 17; offset < BANK_SIZE; offset += 4) b.at(offset) = EMPTY_MARKER;
    }
}

void presetNoTone(RomImage& rom) {
    for (RomBank& b : rom.bank) {
        for (int p = 0; p < SLOTS_PER_BANK; ++p) {
            b.at(recordByteOffset(p, RX_TONE_BYTE)) = NO_TONE_CODE;
            b.at(recordByteOffset(p, TX_TONE_BYTE)) = NO_TONE_CODE;
        }
    }
}

RomImage blankImage() {
    RomImage rom;
    // The order matters: the fill would wipe the tone codes, and presetNoTone must replace the
    // marker left in byte 9.
    fillBlankImage(rom);
    presetNoTone(rom);
    return rom;
}

}  // namespace rom
