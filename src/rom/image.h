// The radio's programming ROM as two 256-byte banks: where the header, the channel
// records and the CH IND numbers lie, and the pattern a fresh image starts from.
#pragma once

#include <array>
#include <cstdint>

namespace rom {

inline constexpr int BANK_SIZE = 256;
inline constexpr int BANK_COUNT = 2;
inline constexpr int SLOT_COUNT = 36;
inline constexpr int SLOTS_PER_BANK = 18;
inline constexpr int RECORD_SIZE = 12;

// CH IND numbers run 0..99: the radio shows two digits.
inline constexpr int HIGHEST_CH_IND = 99;

inline constexpr std::uint8_t EMPTY_MARKER = 2;
inline constexpr std::uint8_t NO_TONE_CODE = 0xC0;
inline constexpr std::uint8_t RANGE_U = 0x81;
inline constexpr std::uint8_t RANGE_V = 0x80;
inline constexpr std::uint8_t IMAGE_ID = 0xAA;

// Offsets of the header row (row 0 of bank 0; bank 1 gets a copy before a transfer).
namespace header {
inline constexpr int DW_PAUSE = 0;
inline constexpr int REF_DIVIDER_HIGH = 1;
inline constexpr int REF_DIVIDER_LOW = 2;  // alone identifies the channel step
inline constexpr int SAVE_OFF_TIME = 3;
inline constexpr int SAVE_ON_TIME = 4;
inline constexpr int RESUME_TIME = 5;
inline constexpr int TX_TIME = 6;
inline constexpr int TX_INHIBIT_TIME = 7;
inline constexpr int SCAN_RESUME = 8;
inline constexpr int SCAN_SPEED_AUTO_RESET = 9;
inline constexpr int PRIORITY_CHANNEL = 10;
inline constexpr int PRI_DELAY = 11;
inline constexpr int NO_TONE_DELAY = 12;
inline constexpr int UNUSED = 13;  // no editor writes it; stays 0
inline constexpr int RANGE = 14;
inline constexpr int ID = 15;
inline constexpr int SIZE = 16;

// What each byte holds, by offset as above, in the words a listing or a profile uses.
inline constexpr std::array<const char*, SIZE> NAMES = {
    "DW PAUSE",
    "reference divider (high)",
    "reference divider (low): the step",
    "SAVE OFF TIME",
    "SAVE ON TIME",
    "RESUME TIME",
    "Tx TIME",
    "Tx inh TIME",
    "SCAN RESUME",
    "SCAN SPEED and AUTO RESET",
    "PRIORITY channel",
    "PRI DELAY",
    "NO TONE DELAY",
    "no setting uses it",
    "FREQ RANGE",
    "image mark",
};
}  // namespace header

using RomBank = std::array<std::uint8_t, BANK_SIZE>;

struct RomImage {
    std::array<RomBank, BANK_COUNT> bank{};

    std::uint8_t& at(int bankNumber, int offset) { return bank.at(bankNumber).at(offset); }
    std::uint8_t at(int bankNumber, int offset) const { return bank.at(bankNumber).at(offset); }
    std::uint8_t& headerByte(int offset) { return at(0, offset); }
    std::uint8_t headerByte(int offset) const { return at(0, offset); }

    friend bool operator==(const RomImage&, const RomImage&) = default;
};

// Offset of the first byte of the record at bank position p (0..17; 18 and 19 are the CH IND area).
constexpr int slotOffset(int p) {
    return 16 + 48 * (p / 4) + 4 * (p % 4);
}

// Offset of record byte j (0..11) of bank position p.
constexpr int recordByteOffset(int p, int j) {
    return slotOffset(p) + 16 * (j / 4) + (j % 4);
}

// The record bytes of the receive and transmit tone codes.
inline constexpr int RX_TONE_BYTE = 8;
inline constexpr int TX_TONE_BYTE = 9;

struct SlotLocation {
    int bank;
    int position;
};

constexpr SlotLocation slotLocation(int slot) {
    return {slot / SLOTS_PER_BANK, slot % SLOTS_PER_BANK};
}

// Offset within its bank of CH IND entry e (0..17): laid out as record bytes of positions 18, 19.
constexpr int chIndOffset(int e) {
    return recordByteOffset(18 + e / 12, e % 12);
}

// CH IND entries 18..23 would lie in bank position 19's last six record bytes; no slot
// has them, so they keep the start-up pattern.
inline constexpr int CH_IND_AREA_SIZE = 2 * RECORD_SIZE;
constexpr int unusedChIndOffset(int k) {
    return recordByteOffset(18 + (SLOTS_PER_BANK + k) / RECORD_SIZE,
                            (SLOTS_PER_BANK + k) % RECORD_SIZE);
}
inline constexpr int UNUSED_CH_IND_COUNT = CH_IND_AREA_SIZE - SLOTS_PER_BANK;
static_assert(unusedChIndOffset(0) == 238 && unusedChIndOffset(UNUSED_CH_IND_COUNT - 1) == 255);

using ChannelRecord = std::array<std::uint8_t, RECORD_SIZE>;

// The CH IND number of each slot.
using ChannelNumberTable = std::array<std::uint16_t, SLOT_COUNT>;

ChannelRecord readRecord(const RomImage& rom, int slot);
void writeRecord(RomImage& rom, int slot, const ChannelRecord& record);

// The CH IND numbers at start-up: 1..36.
ChannelNumberTable numberedChannels();

// Start-up pattern: every record empty, no tones.
void fillBlankImage(RomImage& rom);
void presetNoTone(RomImage& rom);
RomImage blankImage();

}  // namespace rom
