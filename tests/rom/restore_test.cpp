// The restore as a pure function of the header: values read back, the values kept where
// a byte has no editor value, and the report of those bytes a listing shows.
#include "rom/restore.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

using namespace rom;

// Starts from header bytes that all decode, then applies the given pairs in order, so a pair for
// the same offset replaces the default. A test thus names just the bytes it wants to spoil.
RomImage withHeader(std::initializer_list<std::pair<int, int>> bytes) {
    RomImage image = blankImage();
    image.headerByte(header::TX_TIME) = 0x0F;          // 0.5 min
    image.headerByte(header::TX_INHIBIT_TIME) = 0x03;  // 6 s
    image.headerByte(header::SCAN_SPEED_AUTO_RESET) = 0x06;
    image.headerByte(header::DW_PAUSE) = 0x21;
    image.headerByte(header::REF_DIVIDER_LOW) = 0x60;
    for (const auto& [offset, value] : bytes)
        image.headerByte(offset) = static_cast<std::uint8_t>(value);
    return image;
}

// TX_TIME moves in steps of 15 for half a minute, and txTime counts tenths of a minute: 30 gives
// 10, whereas 31 gives no editor value and the previous 40 stays. The previous values differ from
// the decoded ones, so keeping and decoding cannot be confused.
TEST(PureRestore, KeepsThePreviousValueWhereNoEditorValueGivesTheByte) {
    MenuSettings previous;
    previous.txTime = 40;
    previous.txInhTime = 100;
    previous.text[TEXT_SCAN_SPEED] = text6("prior ");
    const MenuSettings known = readMenuSettings(withHeader({{header::TX_TIME, 30}}), previous);
    EXPECT_EQ(known.txTime, 10);
    EXPECT_EQ(known.txInhTime, 6);
    const MenuSettings odd = readMenuSettings(
        withHeader({{header::TX_TIME, 31}, {header::TX_INHIBIT_TIME, 0xFF}, {9, 0x07}}), previous);
    EXPECT_EQ(odd.txTime, 40);
    EXPECT_EQ(odd.txInhTime, 100);
    EXPECT_EQ(view(odd.text[TEXT_SCAN_SPEED]), "prior ");
}

// Each case checks all five flags, so a byte that raises the wrong flag, or one flag too many,
// fails as well. With byte 6 at 0 the timer is off, and even 0xFF in byte 7 goes unreported.
TEST(PureRestore, UndecodedBytesAreTheOnesTheRestoreKeepsValuesFor) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> bytes;
        UndecodedBytes expected;
    } cases[] = {
        {"an image the editors made", {}, {}},
        {"a step byte no step has", {{2, 0x40}}, {.step = true}},
        {"byte 6 off the 15 grid", {{6, 0x10}}, {.txTime = true}},
        {"byte 7 no editor value gives", {{7, 0xFF}}, {.txInhibit = true}},
        {"the timer off: bytes 6 and 7 not looked at", {{6, 0}, {7, 0xFF}}, {}},
        {"a scan speed code of none", {{9, 0x37}}, {.scanSpeed = true}},
        {"a DW PAUSE of neither", {{0, 0x22}}, {.dwPause = true}},
    };
    for (const Case& c : cases) {
        const UndecodedBytes u = undecodedBytes(withHeader(c.bytes));
        EXPECT_EQ(u.step, c.expected.step) << c.name;
        EXPECT_EQ(u.txTime, c.expected.txTime) << c.name;
        EXPECT_EQ(u.txInhibit, c.expected.txInhibit) << c.name;
        EXPECT_EQ(u.scanSpeed, c.expected.scanSpeed) << c.name;
        EXPECT_EQ(u.dwPause, c.expected.dwPause) << c.name;
    }
}

}  // namespace
