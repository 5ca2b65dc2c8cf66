// The wire codec: a bank as the bytes of its pass, and the decoder's two phases on
// clean, shifted, garbled and short streams, and on streams with bytes damaged on the line.
#include "rom/wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace rom;
using rom::RomBank;
using rom::RomImage;

// A bank in which every offset holds a different value, so any shift shows.
RomBank patternBank(int seed) {
    // Seven is odd and so shares no factor with 256, which is why i * 7 runs through all 256
    // values without a repeat. Two banks made with different seeds differ at every offset.
    RomBank bank{};
    for (int i = 0; i < rom::BANK_SIZE; ++i) {
        bank.at(static_cast<std::size_t>(i)) = static_cast<std::uint8_t>((i * 7 + seed) % 256);
    }
    return bank;
}

// Passes as the transfer sends them, from `start` of the endless sequence, into a full
// stream; the values at the positions `lost` (of the sequence) never arrive.
RxStream passStream(const RomBank& bank0, const RomBank& bank1, bool alternate, int start,
                    const std::vector<int>& lost = {}) {
    RxStream stream{};
    const PassBytes passes[2] = {encodePass(bank0, 0), encodePass(bank1, 1)};
    // The counter i is the place in the received stream and at the place in the sender's sequence.
    // A lost position advances at alone, so later values move up and the stream is still filled to
    // its end.
    for (int i = 0, at = start; i < RX_STREAM_LENGTH; ++at) {
        if (std::find(lost.begin(), lost.end(), at) != lost.end()) continue;
        const int pass = at / PASS_LENGTH;
        // With alternate set, even passes carry bank 0 and odd ones bank 1. Without it every pass
        // is bank 0 and bank1 plays no part.
        const int bank = alternate ? pass % 2 : 0;
        stream.at(static_cast<std::size_t>(i++)) =
            passes[bank].at(static_cast<std::size_t>(at % PASS_LENGTH));
    }
    return stream;
}

// Takes 16-bit values so that a test can include ones no byte can hold, such as 0x130. The rest of
// the stream is NO_VALUE, as if nothing more had arrived.
RxStream streamOf(const std::vector<std::uint16_t>& values) {
    RxStream stream{};
    stream.fill(NO_VALUE);
    for (std::size_t i = 0; i < values.size(); ++i) stream.at(i) = values[i];
    return stream;
}

// Serves as the image held before the read: a byte still at the fill value afterwards was not
// written by the decoder.
RomImage filledImage(std::uint8_t value) {
    RomImage rom{};
    for (auto& bank : rom.bank) bank.fill(value);
    return rom;
}

// A block is 35 values: bank, block and address commands, then 16 bytes as high and low nibbles.
// Byte 14 therefore starts at 3 + 2 * 14 = 31, and block 1 at 35. Its second byte is the 2 of a
// blank record, sent as 0x40, 0x52.
TEST(EncodePass, BlankRangeUImageAsTheWriterSeesIt) {
    RomBank bank = rom::blankImage().bank[0];
    bank.at(14) = rom::RANGE_U;
    bank.at(15) = rom::IMAGE_ID;
    const PassBytes pass = encodePass(bank, 0);
    const std::vector<std::uint8_t> start(pass.begin(), pass.begin() + 5);
    EXPECT_EQ(start, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50}));
    EXPECT_EQ(pass.at(31), 0x48);  // byte 14 = 0x81
    EXPECT_EQ(pass.at(32), 0x51);
    EXPECT_EQ(pass.at(33), 0x4A);  // byte 15 = 0xAA
    EXPECT_EQ(pass.at(34), 0x5A);
    const std::vector<std::uint8_t> block1(pass.begin() + 35, pass.begin() + 42);
    EXPECT_EQ(block1, (std::vector<std::uint8_t>{0x10, 0x21, 0x30, 0x40, 0x50, 0x40, 0x52}));
}

// The same contents are sent as bank 0 and as bank 1, so the first value of each block is the one
// that may differ. The high digit of a value tells its kind: 1 bank, 2 block, 3 address, 4 high
// nibble, 5 low nibble.
TEST(EncodePass, EveryBlockAndNibblePairInPlace) {
    const RomBank bank = patternBank(3);
    for (int k = 0; k < 2; ++k) {
        const PassBytes pass = encodePass(bank, k);
        for (int b = 0; b < BLOCK_COUNT; ++b) {
            SCOPED_TRACE(::testing::Message() << "bank " << k << " block " << b);
            const std::size_t at = static_cast<std::size_t>(BLOCK_LENGTH * b);
            EXPECT_EQ(pass.at(at), 0x10 + k);
            EXPECT_EQ(pass.at(at + 1), 0x20 + b);
            EXPECT_EQ(pass.at(at + 2), 0x30);
            for (std::size_t i = 0; i < 16; ++i) {
                const int v = bank.at(static_cast<std::size_t>(16 * b) + i);
                EXPECT_EQ(pass.at(at + 3 + 2 * i), 0x40 + v / 16) << i;
                EXPECT_EQ(pass.at(at + 4 + 2 * i), 0x50 + v % 16) << i;
            }
        }
    }
}

TEST(EncodePass, DividerBytesAndRangeOfEveryByte) {
    struct Case {
        std::uint8_t value, high, low;
    } cases[] = {{0x01, 0x40, 0x51},
                 {0x30, 0x43, 0x50},
                 {0x8E, 0x48, 0x5E},
                 {0x00, 0x40, 0x50},
                 {0xFF, 0x4F, 0x5F}};
    for (const Case& c : cases) {
        RomBank bank{};
        // Offset 17 is the second byte of block 1, so its nibbles follow the three commands and
        // the first byte's pair, at 35 + 5 and 35 + 6.
        bank.at(17) = c.value;
        const PassBytes pass = encodePass(bank, 0);
        EXPECT_EQ(pass.at(35 + 5), c.high) << int{c.value};
        EXPECT_EQ(pass.at(35 + 6), c.low) << int{c.value};
    }
    // Holds every byte value once, so the range check below covers every nibble in both the high
    // and the low place.
    RomBank every{};
    for (int i = 0; i < 256; ++i)
        every.at(static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(i);
    for (int k = 0; k < 2; ++k) {
        for (std::uint8_t byte : encodePass(every, k)) {
            EXPECT_GE(byte, 0x10);
            EXPECT_LE(byte, 0x5F);
        }
    }
}

// A single-bank image is read into both banks from two passes, so both must equal bank0 wherever
// in a pass the reading begins.
TEST(DecodeStream, OneBankFromEveryStartWithinAPass) {
    const RomBank bank0 = patternBank(11);
    const RomImage previous = filledImage(0x77);
    int mostUsed = 0;
    for (int start = 0; start < PASS_LENGTH; ++start) {
        const DecodedImage d = decodeStream(passStream(bank0, bank0, false, start), previous);
        ASSERT_TRUE(d.complete) << "start " << start;
        ASSERT_EQ(d.banks.bank[0], bank0) << "start " << start;
        ASSERT_EQ(d.banks.bank[1], bank0) << "start " << start;
        if (start == 0) {
            EXPECT_EQ(d.valuesUsed, 2 * PASS_LENGTH);
        }
        mostUsed = std::max(mostUsed, d.valuesUsed);
    }
    // The worst start is 1: it has just missed the opening command, passes over the remaining 559
    // values and then needs two whole passes, 559 + 1120 = 1679.
    EXPECT_EQ(mostUsed, 1679);
}

// The start runs over two passes because the sequence repeats after one of each bank, and a start
// inside a bank-1 pass behaves differently from one inside bank 0.
TEST(DecodeStream, TwoBanksFromEveryStartWithinTheirCycle) {
    const RomBank bank0 = patternBank(11);
    const RomBank bank1 = patternBank(200);
    const RomImage previous = filledImage(0x77);
    int mostUsed = 0;
    for (int start = 0; start < 2 * PASS_LENGTH; ++start) {
        const DecodedImage d = decodeStream(passStream(bank0, bank1, true, start), previous);
        ASSERT_TRUE(d.complete) << "start " << start;
        ASSERT_EQ(d.banks.bank[0], bank0) << "start " << start;
        ASSERT_EQ(d.banks.bank[1], bank1) << "start " << start;
        mostUsed = std::max(mostUsed, d.valuesUsed);
    }
    // Start 1 again costs most: 1119 values go by until the next bank-0 pass opens, then 1120 are
    // taken, which makes 2239.
    EXPECT_EQ(mostUsed, 2239);
}

TEST(DecodeStream, MidPassStartWaitsForTheNextBlockZero) {
    // The tail of a pass of one image, then passes of another: only the second may land.
    const RomBank first = patternBank(1);
    const RomBank second = patternBank(90);
    const PassBytes tail = encodePass(first, 0);
    const PassBytes next = encodePass(second, 0);
    // Value 123 is the low nibble of byte 7 in block 3, so the stream opens with half a byte. The
    // later blocks of the tail carry bank-0 commands and valid data, but no block 0 to start on.
    std::vector<std::uint16_t> values(tail.begin() + 123, tail.end());
    // Two passes fill the two banks of a single-bank image; the third leaves some to spare.
    for (int i = 0; i < 3; ++i) values.insert(values.end(), next.begin(), next.end());
    const DecodedImage d = decodeStream(streamOf(values), RomImage{});
    ASSERT_TRUE(d.complete);
    EXPECT_EQ(d.banks.bank[0], second);
    EXPECT_EQ(d.banks.bank[1], second);
}

// A noise value goes in before every third clean one, also between the two nibbles of a byte. None
// of them has a tag from 1 to 5 within a byte's range, so the decoder must skip them without
// changing its state.
TEST(DecodeStream, NoiseOutsideTheTagsChangesNothing) {
    const RomBank bank0 = patternBank(5);
    const RomBank bank1 = patternBank(66);
    const RxStream clean = passStream(bank0, bank1, true, 0);
    const std::uint16_t noise[] = {0x00, 0x0F, 0x60, 0x7A, 0xFF, 0x100, NO_VALUE};
    std::vector<std::uint16_t> values;
    for (std::size_t i = 0; values.size() < RX_STREAM_LENGTH; ++i) {
        if (i % 3 == 0) values.push_back(noise[(i / 3) % std::size(noise)]);
        values.push_back(clean.at(i));
    }
    // The loop may add two values after its last length check and end one past the stream length,
    // which streamOf could not take.
    values.resize(RX_STREAM_LENGTH);
    const DecodedImage d = decodeStream(streamOf(values), RomImage{});
    ASSERT_TRUE(d.complete);
    EXPECT_EQ(d.banks.bank[0], bank0);
    EXPECT_EQ(d.banks.bank[1], bank1);
}

// Short streams and what they leave in byte 0 of bank 0 (0x77 before: not reached).
TEST(DecodeStream, StateMachineOnShortStreams) {
    // Each stream carries at most one data pair for byte 0, so the value left there shows how far
    // the search got. 0xAB means bank command, block 0, address and both nibbles were accepted in
    // that order. 0xAF shows that a high nibble is stored with F below it until its low nibble
    // comes; the 0x11 in between ends the search, so the 0x5B is not used.
    struct Case {
        const char* name;
        std::vector<std::uint16_t> values;
        std::uint8_t byte0;
    } cases[] = {
        {"a clean start", {0x10, 0x20, 0x30, 0x4A, 0x5B}, 0xAB},
        {"no bank command", {0x20, 0x30, 0x4A, 0x5B}, 0x77},
        {"a block other than 0 after the command", {0x10, 0x21, 0x30, 0x4A, 0x5B}, 0x77},
        {"0x20 still awaited after another block",
         {0x10, 0x21, 0x30, 0x20, 0x30, 0x4A, 0x5B},
         0xAB},
        {"bank 1 command resets the search", {0x10, 0x11, 0x20, 0x30, 0x4A, 0x5B}, 0x77},
        {"bank 1 command after the start", {0x10, 0x20, 0x11, 0x30, 0x4A, 0x5B}, 0x77},
        {"reset between the nibbles keeps the high one",
         {0x10, 0x20, 0x30, 0x4A, 0x11, 0x5B},
         0xAF},
        {"a second high nibble is skipped", {0x10, 0x20, 0x30, 0x4A, 0x4C, 0x5B}, 0xAB},
        {"a low nibble first is skipped", {0x10, 0x20, 0x30, 0x5B, 0x4A, 0x5B}, 0xAB},
        {"noise in between", {0x05, 0x10, 0x6F, 0x20, 0x130, 0x30, 0x4A, 0xF3, 0x5B}, 0xAB},
        {"address low other than 0", {0x10, 0x20, 0x31, 0x4A, 0x5B}, 0x77},
    };
    for (const Case& c : cases) {
        const DecodedImage d = decodeStream(streamOf(c.values), filledImage(0x77));
        EXPECT_EQ(d.banks.at(0, 0), c.byte0) << c.name;
        // Byte 1 must stay untouched, which shows that a skipped or repeated nibble does not move
        // the write position on.
        EXPECT_EQ(d.banks.at(0, 1), 0x77) << c.name;
        EXPECT_FALSE(d.bank0Complete) << c.name;
    }
}

TEST(DecodeStream, BankOneTakesDataWhateverTheCommands) {
    // After bank 0, the 0x11 and the addresses of the next pass are ignored.
    const RomBank bank0 = patternBank(8);
    const PassBytes pass0 = encodePass(bank0, 0);
    std::vector<std::uint16_t> values(pass0.begin(), pass0.end());
    // The 0x11 between 0x4C and 0x5D does not part them, so 0xCD results, whereas the same command
    // during the bank-0 phase starts the search over. The 0x10 before 0x41 is passed over in the
    // same way, giving 0x12 in the next byte.
    values.insert(values.end(), {0x11, 0x25, 0x33, 0x4C, 0x11, 0x5D, 0x10, 0x41, 0x52});
    const DecodedImage d = decodeStream(streamOf(values), filledImage(0x77));
    EXPECT_TRUE(d.bank0Complete);
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(d.banks.at(1, 0), 0xCD);
    EXPECT_EQ(d.banks.at(1, 1), 0x12);
    EXPECT_EQ(d.banks.at(1, 2), 0x77);
}

TEST(DecodeStream, ShortStreamsReportedIncomplete) {
    const RomBank bank0 = patternBank(4);
    const RomBank bank1 = patternBank(44);
    // Separates the two flags: bank0Complete can be true while complete is false, because the read
    // ended before the second bank was filled.
    struct Case {
        const char* name;
        RxStream stream;
        bool bank0Complete;
    } cases[] = {
        {"one pass only",
         [&] {
             RxStream s = passStream(bank0, bank0, false, 0);
             std::fill(s.begin() + PASS_LENGTH, s.end(), NO_VALUE);
             return s;
         }(),
         true},
        {"one and a half passes",
         [&] {
             RxStream s = passStream(bank0, bank0, false, 0);
             // 280 values are 8 of the 16 blocks, so the second pass breaks off cleanly at a block
             // boundary and still may not count as whole.
             std::fill(s.begin() + PASS_LENGTH + 280, s.end(), NO_VALUE);
             return s;
         }(),
         true},
        {"bank 1 passes only",
         [&] {
             const PassBytes pass = encodePass(bank1, 1);
             RxStream s{};
             // Repeats the bank-1 pass to the end of the stream. As no 0x10 command appears, the
             // bank-0 phase cannot begin, however much data goes by.
             for (std::size_t i = 0; i < s.size(); ++i) s.at(i) = pass.at(i % pass.size());
             return s;
         }(),
         false},
        {"nothing at all", streamOf({}), false},
    };
    for (const Case& c : cases) {
        const DecodedImage d = decodeStream(c.stream, filledImage(0x77));
        EXPECT_FALSE(d.complete) << c.name;
        EXPECT_EQ(d.bank0Complete, c.bank0Complete) << c.name;
        // A read that does not finish has looked at the whole stream, so the count equals its
        // length; a smaller number would mean it gave up early.
        EXPECT_EQ(d.valuesUsed, RX_STREAM_LENGTH) << c.name;
        EXPECT_EQ(d.banks.at(1, 255), 0x77) << c.name << ": unreached bytes keep their values";
    }
}

// One pass of each bank in use arriving clean makes the image; a pass with a damaged
// value is never used, and the banks in use must be shown by the passes themselves.
TEST(DecodeStream, DamagedPassesAreNeverUsed) {
    const RomBank bank0 = patternBank(21);
    const RomBank bank1 = patternBank(99);
    const RomImage previous = filledImage(0x77);
    struct Case {
        const char* name;
        bool twoBanks;
        int start;                 // where in the writer's endless passes the read begins
        std::vector<int> damaged;  // stream positions that arrive damaged
        bool complete;
        bool bank0Complete;
    } cases[] = {
        {"one bank, its first pass damaged", false, 0, {100}, true, true},
        {"one bank, the pass a clean read takes second damaged", false, 0, {860}, true, true},
        {"one bank, every pass damaged", false, 0, {10, 570, 1130, 1690}, false, false},
        {"two banks, bank 0's first pass damaged", true, 0, {200}, true, true},
        {"two banks, the first bank-1 pass damaged, a later one clean", true, 0, {700}, true, true},
        {"two banks, the only whole bank-1 pass damaged", true, 600, {1300}, false, true},
        // Without a bank-1 pass to see, a two-bank image must not pass for a one-bank one.
        {"two banks, every bank-1 command damaged", true, 0, {560, 1680}, false, true},
        {"a break before the first whole pass", true, 300, {5}, true, true},
        // Block b's address bytes lie at 35 b + 1 and 35 b + 2 of its pass: no data is lost
        // with them, yet the pass that holds one is not clean.
        {"one bank, a block address damaged in every pass",
         false,
         0,
         {36, 560 + 37, 1120 + 71, 1680 + 526},
         false,
         false},
        {"two banks, a block address damaged in every bank-1 pass",
         true,
         0,
         {560 + 37, 1680 + 526},
         false,
         true},
    };
    for (const Case& c : cases) {
        RxStream stream = passStream(bank0, bank1, c.twoBanks, c.start);
        for (int at : c.damaged) {
            std::uint16_t& value = stream.at(static_cast<std::size_t>(at));
            value = damagedValue(static_cast<std::uint8_t>(value));
        }
        const DecodedImage d = decodeStream(stream, previous);
        EXPECT_EQ(d.damaged, static_cast<int>(c.damaged.size())) << c.name;
        EXPECT_EQ(d.complete, c.complete) << c.name;
        EXPECT_EQ(d.bank0Complete, c.bank0Complete) << c.name;
        if (c.complete) {
            EXPECT_EQ(d.banks.bank[0], bank0) << c.name;
            EXPECT_EQ(d.banks.bank[1], c.twoBanks ? bank1 : bank0) << c.name;
        } else {
            EXPECT_EQ(d.banks, previous) << c.name << ": nothing of the damaged read is kept";
        }
    }
}

// Values lost without a mark (an overrun drops them) leave a pass short, and the pairs
// after it belong to the next pass: no bank is made of two passes. Positions are of the
// writer's endless sequence; data pair i of a pass lies at 3 + 35 (i / 16) + 3 + 2 (i % 16).
TEST(DecodeStream, APassCutShortIsNeverMixedWithTheNext) {
    const RomBank bank0 = patternBank(37);
    const RomBank bank1 = patternBank(150);
    const RomImage previous = filledImage(0x77);
    // Pair 100 is byte 4 of block 6, so its high nibble is value 6 * 35 + 3 + 8 = 221 of a pass
    // and its low nibble the next one. Adding n * PASS_LENGTH moves it to pass n of the sequence,
    // where odd passes are bank 1 if two banks are sent.
    constexpr int PAIR_100 = 6 * BLOCK_LENGTH + 3 + 2 * 4;  // data pair 100 of a pass
    // A lost lone nibble counts as much as a lost pair, since its other half has no partner left.
    // From start PASS_LENGTH a whole bank-1 pass comes before bank 0, and the image must still
    // complete although the bank-1 pass after it is short. When passes 1 and 3 are both short, no
    // whole bank 1 remains and the read must fail.
    struct Case {
        const char* name;
        bool twoBanks;
        int start;
        std::vector<int> lost;
        bool complete;
    } cases[] = {
        {"one bank, a pair lost from the pass bank 1 would take",
         false,
         0,
         {PASS_LENGTH + PAIR_100, PASS_LENGTH + PAIR_100 + 1},
         true},
        {"one bank, a pair lost from the first pass", false, 0, {PAIR_100, PAIR_100 + 1}, true},
        {"one bank, a lone high nibble lost", false, 0, {PASS_LENGTH + PAIR_100}, true},
        {"one bank, a lone low nibble lost", false, 0, {PASS_LENGTH + PAIR_100 + 1}, true},
        {"two banks, a pair lost from bank 0's pass", true, 0, {PAIR_100, PAIR_100 + 1}, true},
        {"two banks, a pair lost from the bank-1 pass after bank 0, a whole one before",
         true,
         PASS_LENGTH,
         {3 * PASS_LENGTH + PAIR_100, 3 * PASS_LENGTH + PAIR_100 + 1},
         true},
        {"two banks, a pair lost from the bank-1 pass after bank 0, a whole one later",
         true,
         0,
         {PASS_LENGTH + PAIR_100, PASS_LENGTH + PAIR_100 + 1},
         true},
        {"two banks, a pair lost from every bank-1 pass",
         true,
         0,
         {PASS_LENGTH + PAIR_100, PASS_LENGTH + PAIR_100 + 1, 3 * PASS_LENGTH + PAIR_100,
          3 * PASS_LENGTH + PAIR_100 + 1},
         false},
        {"two banks, a block address lost: no pair is",
         true,
         0,
         {PASS_LENGTH + 5 * BLOCK_LENGTH + 1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedImage d =
            decodeStream(passStream(bank0, bank1, c.twoBanks, c.start, c.lost), previous);
        // Lost values leave nothing to count, so the damage counter stays 0 and cannot warn of a
        // short pass; the decoder has to notice it from the passes themselves.
        EXPECT_EQ(d.damaged, 0);
        ASSERT_EQ(d.complete, c.complete);
        if (c.complete) {
            EXPECT_EQ(d.banks.bank[0], bank0);
            // Patterns with different seeds differ at every offset, so a bank pieced together from
            // two passes, or shifted by one pair, cannot pass this comparison.
            EXPECT_EQ(d.banks.bank[1], c.twoBanks ? bank1 : bank0);
        } else {
            EXPECT_EQ(d.banks, previous) << "nothing of the short read is kept";
        }
    }
}

// A value changed on the way without a mark keeps its tag, so only another copy of the
// pass shows it. One bank in use: bank 1 is never made of a bank-0 pass that differs.
// Where the copies of a bank in use differ, two that agree make it, and without two the
// read is refused, with two banks as with one. Positions are of the stream; data pair i
// of pass p lies at 560 p + 35 (i / 16) + 3 + 2 (i % 16).
TEST(DecodeStream, PassesThatDisagreeNeedTwoThatAgree) {
    const RomBank bank0 = patternBank(61);
    const RomBank bank1 = patternBank(170);
    const RomImage previous = filledImage(0x77);
    constexpr int LOW_NIBBLE_40 = 2 * BLOCK_LENGTH + 3 + 2 * 8 + 1;  // of data pair 40
    constexpr int BLOCK_5 = 5 * BLOCK_LENGTH;                        // a block's command
    enum class Change { NIBBLE, TO_BANK_0_COMMAND, TO_BANK_1_COMMAND };
    struct Case {
        const char* name;
        bool twoBanks;
        int start;
        std::vector<int> changed;  // stream positions whose value changed on the way
        Change change;
        std::vector<int> damaged = {};
        bool complete = true;
        int bankInDoubt = 0;  // of a refused read
    } cases[] = {
        {"one bank, the first pass changed", false, 0, {LOW_NIBBLE_40}, Change::NIBBLE},
        {"one bank, the second pass changed",
         false,
         0,
         {PASS_LENGTH + LOW_NIBBLE_40},
         Change::NIBBLE},
        {"one bank from mid-pass, the first whole pass changed",
         false,
         300,
         {260 + LOW_NIBBLE_40},
         Change::NIBBLE},
        {"one bank, the first two passes changed, the last two agree",
         false,
         0,
         {LOW_NIBBLE_40, PASS_LENGTH + 7},
         Change::NIBBLE},
        {"one bank, the first and third changed, the second and fourth agree",
         false,
         0,
         {LOW_NIBBLE_40, 2 * PASS_LENGTH + 7},
         Change::NIBBLE},
        {"one bank, three passes changed, each its own way",
         false,
         0,
         {LOW_NIBBLE_40, PASS_LENGTH + 7, 2 * PASS_LENGTH + 9},
         Change::NIBBLE,
         {},
         false},
        {"one bank from mid-pass, two of its three whole passes changed",
         false,
         300,
         {260 + LOW_NIBBLE_40, 260 + PASS_LENGTH + 7},
         Change::NIBBLE,
         {},
         false},
        {"one bank, a damaged first pass, the second changed, the last two agree",
         false,
         0,
         {PASS_LENGTH + LOW_NIBBLE_40},
         Change::NIBBLE,
         {100}},
        {"one bank, a damaged first pass, the other three each changed",
         false,
         0,
         {PASS_LENGTH + 7, 2 * PASS_LENGTH + 9, 3 * PASS_LENGTH + 11},
         Change::NIBBLE,
         {100},
         false},
        // One command turned into the other must not decide how many banks there are.
        {"one bank, a block command of the second pass turned into bank 1's",
         false,
         0,
         {PASS_LENGTH + BLOCK_5},
         Change::TO_BANK_1_COMMAND},
        {"two banks, the bank-1 pass's first command turned into bank 0's",
         true,
         0,
         {PASS_LENGTH},
         Change::TO_BANK_0_COMMAND},
        {"two banks, a block command of the bank-1 pass turned into bank 0's",
         true,
         0,
         {PASS_LENGTH + BLOCK_5},
         Change::TO_BANK_0_COMMAND},
        {"two banks, a block command of the second bank-0 pass turned into bank 1's",
         true,
         0,
         {2 * PASS_LENGTH + BLOCK_5},
         Change::TO_BANK_1_COMMAND},
        // Two copies of each bank: a changed one leaves nothing to outvote it.
        {"two banks, bank 0's first pass changed",
         true,
         0,
         {LOW_NIBBLE_40},
         Change::NIBBLE,
         {},
         false},
        {"two banks, bank 1's second pass changed",
         true,
         0,
         {3 * PASS_LENGTH + LOW_NIBBLE_40},
         Change::NIBBLE,
         {},
         false,
         1},
        {"two banks, a damaged bank-1 pass, bank 0's two passes differ",
         true,
         0,
         {LOW_NIBBLE_40},
         Change::NIBBLE,
         {PASS_LENGTH + 100},
         false},
        {"two banks, a damaged bank-0 pass, bank 1's two passes differ",
         true,
         0,
         {PASS_LENGTH + LOW_NIBBLE_40},
         Change::NIBBLE,
         {100},
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RxStream stream = passStream(bank0, bank1, c.twoBanks, c.start);
        for (int at : c.changed) {
            std::uint16_t& value = stream.at(static_cast<std::size_t>(at));
            if (c.change == Change::NIBBLE) value ^= 0x01;
            if (c.change == Change::TO_BANK_0_COMMAND) value = BANK_COMMAND_0;
            if (c.change == Change::TO_BANK_1_COMMAND) value = BANK_COMMAND_1;
        }
        for (int at : c.damaged) {
            std::uint16_t& value = stream.at(static_cast<std::size_t>(at));
            value = damagedValue(static_cast<std::uint8_t>(value));
        }
        const DecodedImage d = decodeStream(stream, previous);
        EXPECT_EQ(d.complete, c.complete);
        if (d.complete != c.complete) continue;
        EXPECT_EQ(d.passesDisagree, !c.complete);
        EXPECT_TRUE(d.bank0Complete);
        if (c.complete) {
            EXPECT_EQ(d.banks.bank[0], bank0);
            EXPECT_EQ(d.banks.bank[1], c.twoBanks ? bank1 : bank0);
        } else {
            EXPECT_EQ(d.banks, previous) << "nothing of the refused read is kept";
            EXPECT_EQ(d.bankInDoubt, c.bankInDoubt);
        }
    }
}

}  // namespace
