// The image layout: record and CH IND offsets, and the start-up pattern.
#include "rom/image.h"

#include <gtest/gtest.h>

namespace {

using namespace rom;

// Positions go four to a strip, four bytes apart, and strips start 48 bytes apart: 16 + 48 * (p /
// 4) + 4 * (p % 4). Position 17 gives 16 + 192 + 4 = 212.
TEST(SlotOffset, PositionsOfOneBank) {
    const int expected[18] = {16,  20,  24,  28,  64,  68,  72,  76,  112,
                              116, 120, 124, 160, 164, 168, 172, 208, 212};
    for (int p = 0; p < 18; ++p) EXPECT_EQ(slotOffset(p), expected[p]) << "position " << p;
}

// A record is split over three rows of four bytes, 16 apart: byte 9 of position 2 is 24 + 2 * 16 +
// 1 = 57. CH IND entries also fill three rows by fours, then move four columns on: entry 11 is 216
// + 32 + 3 = 251, and entry 13 is back in the first row at 216 + 4 + 1 = 221.
TEST(SlotOffset, RecordBytesAndChIndArea) {
    struct Case {
        const char* name;
        int actual, expected;
    } cases[] = {
        {"slot 20 lies in bank 1", slotLocation(20).bank, 1},
        {"slot 20 is position 2", slotLocation(20).position, 2},
        {"slot 20 byte 1", recordByteOffset(slotLocation(20).position, 1), 25},
        {"slot 20 byte 9", recordByteOffset(slotLocation(20).position, 9), 57},
        {"CH IND entry 13 of bank 0 (CH NO. 14)", chIndOffset(13), 221},
        {"CH IND entry 35 is bank 1 entry 17", chIndOffset(35 - 18), 237},
        {"CH IND entry 0", chIndOffset(0), 216},
        {"CH IND entry 4", chIndOffset(4), 232},
        {"CH IND entry 11", chIndOffset(11), 251},
        {"CH IND entry 16", chIndOffset(16), 236},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(BlankImage, StartUpPatternInBothBanks) {
    const RomImage rom = blankImage();
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        // These are byte 1 of the first four records; offsets 48 to 61 below cover their bytes 8
        // and 9, which start at 0xC0.
        for (int offset : {17, 21, 25, 29}) EXPECT_EQ(rom.at(b, offset), 2) << offset;
        for (int offset = 48; offset <= 61; ++offset) {
            EXPECT_EQ(rom.at(b, offset), (offset % 4) < 2 ? 0xC0 : 0) << offset;
        }
        EXPECT_EQ(rom.at(b, 253), 2);
        for (int offset : {252, 254, 255}) EXPECT_EQ(rom.at(b, offset), 0) << offset;
        for (int offset = 0; offset < 16; ++offset) EXPECT_EQ(rom.at(b, offset), 0) << offset;
    }
    EXPECT_EQ(rom.bank[0], rom.bank[1]);
}

TEST(BlankImage, EveryRecordStartsEmpty) {
    const RomImage rom = blankImage();
    const ChannelRecord empty = {0, 2, 0, 0, 0, 2, 0, 0, 0xC0, 0xC0, 0, 0};
    for (int slot = 0; slot < SLOT_COUNT; ++slot) EXPECT_EQ(readRecord(rom, slot), empty) << slot;
}

// Slot 20 takes offsets 24 to 27, 40 to 43 and 56 to 59 of bank 1. The distinct values expose
// swapped bytes, and slot 19, which ends right before it in each row, must stay blank.
TEST(Records, WriteThenReadTouchesOnlyItsStrip) {
    RomImage rom = blankImage();
    const ChannelRecord r = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    writeRecord(rom, 20, r);
    EXPECT_EQ(readRecord(rom, 20), r);
    EXPECT_EQ(rom.at(1, 24), 1);
    EXPECT_EQ(rom.at(1, 59), 23);
    EXPECT_EQ(rom.bank[0], blankImage().bank[0]);
    EXPECT_EQ(readRecord(rom, 19), readRecord(blankImage(), 19));
}

}  // namespace
