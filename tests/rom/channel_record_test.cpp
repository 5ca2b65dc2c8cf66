// Channel records against the worked figures: divider words, band windows, flags,
// tone codes, the example records both ways, and the stored-channel count.
#include "rom/channel_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "rom/tones.h"

namespace {

using namespace rom;
using rom::ChannelRecord;

// In MHz. The receive oscillator runs this far above the channel, or below it with low-side
// injection; transmit frequencies are used without it.
constexpr double IF = 44.95;
// At 150.0 MHz, receive counts (150.0 + 44.95) / 0.005 = 38990 steps and transmit 150.0 / 0.005 =
// 30000.
constexpr SynthesizerSettings V_5K{.step = ChannelStep::KHZ_5,
                                   .ifFrequency = IF,
                                   .lowSideInjection = false,
                                   .dividerGap = true,
                                   .vRange = true};
constexpr SynthesizerSettings V_2K5{.step = ChannelStep::KHZ_2_5,
                                    .ifFrequency = IF,
                                    .lowSideInjection = false,
                                    .dividerGap = true,
                                    .vRange = true};
// Low-side injection subtracts the IF: (450.0125 - 44.95) / 0.00625 = 64810 for receive. Transmit
// is 450.0125 / 0.00625 = 72002, which needs more than 16 bits.
constexpr SynthesizerSettings U_6K25{.step = ChannelStep::KHZ_6_25,
                                     .ifFrequency = IF,
                                     .lowSideInjection = true,
                                     .dividerGap = false,
                                     .vRange = false};

// A channel as the entry screen leaves it: frequencies accepted, dividers computed.
ChannelWork entered(double rx, double tx, const SynthesizerSettings& s) {
    ChannelWork w;
    w.rxFrequency = rx;
    w.txFrequency = tx;
    w.rxToneCode = rom::NO_TONE_CODE;
    w.txToneCode = rom::NO_TONE_CODE;
    // Only the per-channel step fills in the references. With a fixed step they keep their initial
    // value, and the expected records show zero in those bits.
    if (dividersPerChannel(s.step)) {
        const DividerPair r = searchDividers(oscillatorFrequency(rx, s));
        const DividerPair t = searchDividers(tx);
        w.rxReference = r.reference;
        w.rxDivider = r.main;
        w.txReference = t.reference;
        w.txDivider = t.main;
    } else {
        w.rxDivider = mainDivider(oscillatorFrequency(rx, s), s.step);
        w.txDivider = mainDivider(tx, s.step);
    }
    return w;
}

// Records are compared as text so that a mismatch prints the bytes in the same form as the tables.
std::string hex(const ChannelRecord& r) {
    std::string out;
    // Two digits, a space and the terminating zero fill the four bytes exactly.
    char b[4];
    for (std::uint8_t v : r) {
        std::snprintf(b, sizeof b, "%02X ", v);
        out += b;
    }
    return out;
}

// With the gap, bits 0 to 5 stay in place, bit 6 is left clear and the higher bits move up by one.
// 38990 is 609 * 64 + 14, so its word is 609 * 128 + 14 = 77966, or 0x1308E. Without the gap the
// number is the word.
TEST(DividerWord, GapBitInTheVRangeOnly) {
    struct Case {
        const char* name;
        std::int32_t n;
        bool gap;
        std::uint32_t word;
    } cases[] = {
        {"V 38990", 38990, true, 0x1308E},
        {"V 30000", 30000, true, 0xEA30},
        {"V 63 keeps bit 6 clear", 63, true, 63},
        {"V 64 moves to bit 7", 64, true, 128},
        {"U 64810 as is", 64810, false, 64810},
        {"U 72002 as is", 72002, false, 72002},
        {"V word masked to 20 bits", 1 << 19, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dividerWord(c.n, c.gap), c.word) << c.name;
        // In the last row bit 19 moves to bit 20 and the mask drops it. A word of 0 no longer
        // holds the number, so the way back is checked for the other rows only.
        if (c.word != 0) {
            EXPECT_EQ(dividerFromWord(c.word, c.gap), c.n) << c.name;
        }
    }
}

// A V code has a single bit clear: bit 7 for window 1 down to bit 1 for window 7, and bit 0 for a
// frequency outside them. Each upper edge belongs to its window, so 151.5 is still window 1 (0x7F)
// and 151.5025 is window 2 (0xBF). The U range has no windows and gives 0x00.
TEST(BandCode, WindowsExcludeTheirLowerEdge) {
    struct Case {
        const char* name;
        double f;
        bool vRange;
        std::uint8_t code;
    } cases[] = {
        {"151.5 top of window 1", 151.5, true, 0x7F},
        {"151.5025 window 2", 151.5025, true, 0xBF},
        {"149.0 outside window 1", 149.0, true, 0xDF},
        {"149.0025 window 1", 149.0025, true, 0x7F},
        {"154.0 top of window 2", 154.0, true, 0xBF},
        {"157.5 window 3", 157.5, true, 0xDF},
        {"146.5 window 4", 146.5, true, 0xEF},
        {"161.0025 window 5", 161.0025, true, 0xF7},
        {"142.0 window 6", 142.0, true, 0xFB},
        {"171.0 window 7", 171.0, true, 0xFD},
        {"171.0025 outside", 171.0025, true, 0xFE},
        {"139.0 outside", 139.0, true, 0xFE},
        {"empty channel", 0.0, true, 0xFE},
        {"U range", 150.0, false, 0x00},
    };
    for (const Case& c : cases) EXPECT_EQ(bandCode(c.f, c.vRange), c.code) << c.name;
}

// Bit 0 is set when both frequencies are equal, bits 1 to 4 carry switches 0 to 3, and bit 5
// carries switch 5. Switch 4 has no bit, so turning on everything at equal frequencies gives 0x3F.
// The comparison needs a tolerance: 3e-14 is about one step of a double near 150, while 1.3 kHz
// must still count as different.
TEST(ChannelFlags, SwitchesAndEqualFrequencies) {
    struct Case {
        const char* name;
        double rx, tx;
        std::array<std::int16_t, 6> switches;
        std::uint8_t flags;
    } cases[] = {
        {"equal", 150.0, 150.0, {}, 0x01},
        {"equal but for the last bits", 150.0, 150.0 + 3e-14, {}, 0x01},
        {"one 2.5 kHz step apart", 150.0, 150.0025, {}, 0x00},
        {"1.3 kHz apart", 150.0, 150.0013, {}, 0x00},
        {"no transmit frequency", 150.0, 0.0, {}, 0x00},
        {"empty channel", 0.0, 0.0, {}, 0x01},
        {"Tx TIMER", 150.0, 151.0, {1, 0, 0, 0, 0, 0}, 0x02},
        {"Tx inh TIMER", 150.0, 151.0, {0, 1, 0, 0, 0, 0}, 0x04},
        {"BUSY LOCK OUT", 150.0, 151.0, {0, 0, 1, 0, 0, 0}, 0x08},
        {"CTCSS BUSY LOCK OUT", 150.0, 151.0, {0, 0, 0, 1, 0, 0}, 0x10},
        {"PRIORITY is not in the record", 150.0, 151.0, {0, 0, 0, 0, 1, 0}, 0x00},
        {"spare flag", 150.0, 151.0, {0, 0, 0, 0, 0, 1}, 0x20},
        {"everything", 150.0, 150.0, {1, 1, 1, 1, 1, 1}, 0x3F},
    };
    for (const Case& c : cases) {
        ChannelWork w;
        w.rxFrequency = c.rx;
        w.txFrequency = c.tx;
        w.channelSwitch = c.switches;
        EXPECT_EQ(channelFlags(w), c.flags) << c.name;
    }
}

// Going through every row also proves that the codes are distinct, because a code used twice could
// lead back to only one of its rows.
TEST(ToneTables, CodesMapBackToTheirRows) {
    for (int k = 0; k < TONE_ROWS; ++k) {
        EXPECT_EQ(toneRowOfCode(ToneCodeTable.at(static_cast<std::size_t>(k))), k) << k;
    }
    // A lookup ends in one of three ways: a tone row, NO_TONE_ROW for 0xC0, or -1 for an unknown
    // code. Code 0x00 is a real tone, so zero can't stand for no tone. 0x1FC has the low byte of
    // 67.0 Hz and must still miss, which fails if the code is cut to a byte first.
    struct Case {
        const char* name;
        std::uint16_t code;
        int row;
    } cases[] = {
        {"67.0 Hz", 0xFC, 0},           {"79.7 Hz is 0xF7", 0xF7, 4},
        {"0xF4 is no code", 0xF4, -1},  {"250.3 Hz is 0x00", 0x00, 37},
        {"no tone", 0xC0, NO_TONE_ROW}, {"past a byte", 0x1FC, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(toneRowOfCode(c.code), c.row) << c.name;
    EXPECT_EQ(CtcssToneTable.at(NO_TONE_ROW), 0.0);
    EXPECT_EQ(CtcssToneTable.at(37), 250.3);
}

// Bytes 0 to 3 are the receive half and 4 to 7 the transmit half: the reference sits above the low
// two bits of the first pair, and the divider word continues from those bits into the second pair.
// Bytes 8 and 9 are the tone codes, 10 the band code and 11 the flags. Reference 2520 shifted up
// by two is 0x2760, and 72002 is 0x11942, stored as 01 19 42.
TEST(EncodeChannel, ExampleRecords) {
    ChannelWork toned = entered(150.0, 150.0, V_5K);
    toned.rxToneCode = 0x34;  // 100.0 Hz
    toned.txToneCode = 0x00;  // 250.3 Hz
    // Switches 0 and 2 give 0x02 and 0x08, and the equal frequencies add 0x01, hence 0x0B. Switch
    // 4 is on to show that it leaves no trace.
    toned.channelSwitch = {1, 0, 1, 0, 1, 0};

    ChannelWork noTransmit = entered(150.0, 0.0, V_5K);
    noTransmit.txToneCode = 0x34;  // a 2.5 kHz search miss keeps the held tone code

    // A half without a frequency is written as 00 02 00 00. The same work serves both ranges
    // below, where only the band byte differs: 0xFE in V, 0x00 in U. The flags are 0x01 because
    // 0.0 equals 0.0.
    ChannelWork empty = entered(0.0, 0.0, V_5K);

    struct Case {
        const char* name;
        ChannelWork work;
        SynthesizerSettings synth;
        ChannelRecord bytes;
    } cases[] = {
        {"V 5 kHz 150.0 both ways",
         entered(150.0, 150.0, V_5K),
         V_5K,
         {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0xC0, 0xC0, 0x7F, 0x01}},
        {"tones and switches",
         toned,
         V_5K,
         {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0x34, 0x00, 0x7F, 0x0B}},
        {"U 6.25 kHz 450.0125 both ways",
         entered(450.0125, 450.0125, U_6K25),
         U_6K25,
         {0x00, 0x00, 0xFD, 0x2A, 0x00, 0x01, 0x19, 0x42, 0xC0, 0xC0, 0x00, 0x01}},
        // Transmit 151.0 takes the 5 kHz pair: R 2520, N 30200, word 0xEBB8.
        {"V 2.5 kHz 146.0075 receive (fixed pair)",
         entered(146.0075, 151.0, V_2K5),
         V_2K5,
         {0x1A, 0x40, 0xC6, 0xB5, 0x27, 0x60, 0xEB, 0xB8, 0xC0, 0xC0, 0xEF, 0x00}},
        {"V 2.5 kHz 150.0025 receive (searched)",
         entered(150.0025, 151.0, V_2K5),
         V_2K5,
         {0x1E, 0x98, 0xEC, 0x97, 0x27, 0x60, 0xEB, 0xB8, 0xC0, 0xC0, 0x7F, 0x00}},
        {"V 2.5 kHz 166.3425 receive",
         entered(166.3425, 151.0, V_2K5),
         V_2K5,
         {0x28, 0x29, 0x50, 0x99, 0x27, 0x60, 0xEB, 0xB8, 0xC0, 0xC0, 0xFB, 0x00}},
        {"no transmit frequency",
         noTransmit,
         V_5K,
         {0x00, 0x01, 0x30, 0x8E, 0x00, 0x02, 0x00, 0x00, 0xC0, 0x34, 0x7F, 0x00}},
        {"empty in V",
         empty,
         V_5K,
         {0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0xFE, 0x01}},
        {"empty in U",
         empty,
         U_6K25,
         {0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xC0, 0xC0, 0x00, 0x01}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(encodeChannel(c.work, c.synth)), hex(c.bytes)) << c.name;
}

// The 2.5 kHz rows hold the same four bytes in both halves, so the transmit result is the
// oscillator frequency and the receive result is 44.95 less. For 0x1E98 and 0xEC97 the reference
// is 1958 and the divider 30295: 12.6 * 30295 / 1958 = 194.9525026, which rounds to 194.9525, and
// receive becomes 150.0025.
TEST(DecodeChannel, ExampleRecordsLoadBack) {
    struct Case {
        const char* name;
        ChannelRecord bytes;
        SynthesizerSettings synth;
        std::int32_t rxDivider;
        double rx;
        double tx;
    } cases[] = {
        {"V 5 kHz 150.0",
         {0x00, 0x01, 0x30, 0x8E, 0x00, 0x00, 0xEA, 0x30, 0xC0, 0xC0, 0x7F, 0x01},
         V_5K,
         38990,
         150.0,
         150.0},
        {"U 6.25 kHz 450.0125",
         {0x00, 0x00, 0xFD, 0x2A, 0x00, 0x01, 0x19, 0x42, 0xC0, 0xC0, 0x00, 0x01},
         U_6K25,
         64810,
         450.0125,
         450.0125},
        {"V 2.5 kHz 150.0025 (150.0025026 rounded)",
         {0x1E, 0x98, 0xEC, 0x97, 0x1E, 0x98, 0xEC, 0x97, 0xC0, 0xC0, 0x7F, 0x01},
         V_2K5,
         30295,
         150.0025,
         194.9525},
        {"V 2.5 kHz 146.0075 (just below, one unit added)",
         {0x1A, 0x40, 0xC6, 0xB5, 0x1A, 0x40, 0xC6, 0xB5, 0xC0, 0xC0, 0xDF, 0x01},
         V_2K5,
         25461,
         146.0075,
         190.9575},
        {"V 2.5 kHz 166.3425 comes back 185 Hz off",
         {0x28, 0x29, 0x50, 0x99, 0x28, 0x29, 0x50, 0x99, 0xC0, 0xC0, 0xFD, 0x01},
         V_2K5,
         43097,
         166.3427,
         211.2927},
    };
    for (const Case& c : cases) {
        const ChannelWork w = decodeChannel(c.bytes, ChannelWork{}, c.synth);
        EXPECT_EQ(w.rxDivider, c.rxDivider) << c.name;
        EXPECT_NEAR(w.rxFrequency, c.rx, 1e-9) << c.name;
        EXPECT_NEAR(w.txFrequency, c.tx, 1e-9) << c.name;
        char shown[16];
        char expected[16];
        // The text is compared as well, with five decimals, because a value within the tolerance
        // could still print differently.
        std::snprintf(shown, sizeof shown, "%8.5lf", w.rxFrequency);
        std::snprintf(expected, sizeof expected, "%8.5lf", c.rx);
        EXPECT_STREQ(shown, expected) << c.name;
        EXPECT_FALSE(w.rxUndefined || w.txUndefined) << c.name;
    }
}

TEST(DecodeChannel, EmptyAndHalfEmptyRecords) {
    // Decoding starts from the work passed in, so every field set here holds a value that shows
    // whether it was kept, cleared or replaced.
    ChannelWork previous;
    previous.rxDivider = 1234;
    previous.txDivider = 5678;
    previous.rxReference = 1958;
    previous.txReference = 1958;
    previous.rxFreqText = {'1', '5', '0', ' ', ' ', ' ', ' ', ' ', ' ', '\0'};
    previous.channelSwitch = {1, 1, 1, 1, 1, 1};
    previous.rxTone = 67.0;

    // The flags byte has all six bits set although both halves are empty, so a decoder that reads
    // it anyway would leave switches on.
    const ChannelRecord empty = {0, 2, 0, 0, 0, 2, 0, 0, 0xC0, 0xC0, 0xFE, 0x3F};
    ChannelWork w = decodeChannel(empty, previous, V_5K);
    EXPECT_EQ(w.rxFrequency, 0.0);
    EXPECT_EQ(w.txFrequency, 0.0);
    EXPECT_EQ(w.rxToneCode, 0xC0);
    EXPECT_EQ(w.txToneCode, 0xC0);
    EXPECT_EQ(w.rxTone, 0.0);
    EXPECT_EQ(w.channelSwitch, (std::array<std::int16_t, 6>{}));  // the flags byte is not read
    EXPECT_EQ(w.rxDivider, 1234);                                 // dividers stay
    EXPECT_EQ(w.txDivider, 5678);
    EXPECT_EQ(w.rxReference, 1958);  // references change with 2.5 kHz only
    EXPECT_EQ(w.rxFreqText, blankFreqText());
    // With this step the references do come from the record: 0x0002 without its low two bits is 0,
    // which replaces the 1958 held before.
    EXPECT_EQ(decodeChannel(empty, previous, V_2K5).rxReference, 0);

    // Receive is 150.0 MHz with code 0x34, while the transmit half is empty. Byte 9 holds 0x00, a
    // valid code for 250.3 Hz, so taking it over by mistake would show.
    const ChannelRecord noTransmit = {0x00, 0x01, 0x30, 0x8E, 0x00, 0x02,
                                      0x00, 0x00, 0x34, 0x00, 0x7F, 0x3F};
    w = decodeChannel(noTransmit, previous, V_5K);
    EXPECT_DOUBLE_EQ(w.rxFrequency, 150.0);
    EXPECT_EQ(w.rxToneCode, 0x34);
    EXPECT_EQ(w.rxTone, 100.0);
    EXPECT_EQ(w.txFrequency, 0.0);
    EXPECT_EQ(w.txToneCode, 0xC0);  // byte 9 is not read without a transmit frequency
    EXPECT_EQ(w.txTone, 0.0);
    EXPECT_EQ(w.txDivider, 5678);
    // 0x3F switches on 0 to 3 and 5. Switch 4 has no bit in the record and comes out as 0, even
    // though it was 1 before the decode.
    EXPECT_EQ(w.channelSwitch, (std::array<std::int16_t, 6>{1, 1, 1, 1, 0, 1}));
}

TEST(DecodeChannel, FaultsOfAReadImageStayVisibleAndKeepTheirBytes) {
    // Reference 0 with the 2.5 kHz step (bytes 0 and 1 bits 2-7 clear) and unknown tone codes.
    const ChannelRecord bytes = {0x00, 0x01, 0xEC, 0x97, 0x00, 0x00,
                                 0xEA, 0x30, 0xF4, 0x99, 0x7F, 0x00};
    const ChannelWork w = decodeChannel(bytes, ChannelWork{}, V_2K5);
    // A reference of 0 would be a division by zero, so the half is marked undefined and its
    // frequency set to 0.0 instead of infinity.
    EXPECT_TRUE(w.rxUndefined);
    EXPECT_TRUE(w.txUndefined);
    EXPECT_EQ(w.rxFrequency, 0.0);
    EXPECT_EQ(w.txFrequency, 0.0);
    EXPECT_EQ(w.rxReference, 0);
    // An unknown code stays in the code field while the tone reads 0.0. Replacing it with 0xC0
    // would change the image as soon as the channel is stored again.
    EXPECT_EQ(w.rxToneCode, 0xF4);
    EXPECT_EQ(w.txToneCode, 0x99);
    EXPECT_EQ(w.rxTone, 0.0);
    EXPECT_EQ(w.txTone, 0.0);
    // Stored again, the unknown codes go back as read.
    const ChannelRecord again = encodeChannel(w, V_2K5);
    EXPECT_EQ(again[8], 0xF4);
    EXPECT_EQ(again[9], 0x99);

    // The same bytes with a fixed step decode normally and clear the marks.
    ChannelWork marked;
    // Both marks are set beforehand, so the checks below prove that a decode resets them and
    // doesn't merely leave them alone.
    marked.rxUndefined = marked.txUndefined = true;
    // A fixed step ignores the reference bits, so the zero that was a fault above does no harm.
    // The receive word 0x1EC97 is divider 63063, or 315.315 MHz at 5 kHz before the IF is taken
    // off.
    const ChannelWork fixed = decodeChannel(bytes, marked, V_5K);
    EXPECT_FALSE(fixed.rxUndefined || fixed.txUndefined);
    EXPECT_TRUE(std::isfinite(fixed.rxFrequency));
}

TEST(DecodeChannel, AFrequencyTooLargeToCountIsUndefinedAndKeepsItsBytes) {
    // Reference 1 and divider 32768 on both halves: 412876.8 MHz, past any count of 100 Hz.
    const ChannelRecord bytes = {0x00, 0x05, 0x00, 0x00, 0x00, 0x05,
                                 0x00, 0x00, 0xC0, 0xC0, 0x00, 0x00};
    const ChannelWork w = decodeChannel(bytes, ChannelWork{}, V_2K5);
    EXPECT_TRUE(w.rxUndefined);
    EXPECT_TRUE(w.txUndefined);
    EXPECT_EQ(w.rxFrequency, 0.0);
    EXPECT_EQ(w.txFrequency, 0.0);
    EXPECT_EQ(w.rxReference, 1);
    // An undefined half has frequency 0.0 but must not be written as an empty one. The comparison
    // covers the whole record, so band and flags have to stay 0x00 too, where a truly empty V
    // channel would get 0xFE and 0x01.
    EXPECT_EQ(encodeChannel(w, V_2K5), bytes);
}

// The frequency is cut to whole 100 Hz units, and one unit is added if the count is no multiple of
// 25. 146.00749999 becomes 1460074, then 1460075, which is on the grid. 166.3426848 becomes
// 1663426, then 1663427, which is still off it and is returned like that.
TEST(RoundTo2500Hz, OneUnitBackOnTheGrid) {
    struct Case {
        const char* name;
        double f;
        double rounded;
    } cases[] = {
        {"just below 146.0075", 146.00749999, 146.0075},
        {"26 Hz above 150.0025", 150.0025026, 150.0025},
        {"166.3426848 to 166.3427, off the grid", 166.3426848, 166.3427},
        {"on the grid stays", 150.0, 150.0},
        {"truncation toward zero below zero", -0.00015, -0.0},
        {"a count near the 32-bit limit", 214748.3625, 214748.3625},
    };
    for (const Case& c : cases) {
        const std::optional<double> rounded = roundTo2500Hz(c.f);
        // The value is dereferenced below, so a missing result has to end the test here.
        ASSERT_TRUE(rounded.has_value()) << c.name;
        EXPECT_NEAR(*rounded, c.rounded, 1e-9) << c.name;
    }
    // Counts of 100 Hz units that 32 bits do not hold, or no count at all.
    for (double f :
         {214748.3648, 412876.8, -214748.3648, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        // No value means that the frequency can't be counted. decodeChannel turns this case into
        // an undefined half, as with 412876.8 above.
        EXPECT_FALSE(roundTo2500Hz(f).has_value()) << f;
    }
}

// The text is six columns wide: the number right-aligned in four, then two blanks.
TEST(StoredChannels, CountAndItsText) {
    struct Case {
        const char* name;
        int bank0, bank1;
        bool twoBanks;
        int count;
        const char* text;
    } cases[] = {
        {"none", 0, 0, false, 0, "   0  "},
        {"seven", 7, 0, false, 7, "   7  "},
        {"twelve across both banks", 9, 3, true, 12, "  12  "},
        {"bank 1 not counted without two banks", 9, 3, false, 9, "   9  "},
        {"all 36", 18, 18, true, 36, "  36  "},
    };
    for (const Case& c : cases) {
        // A new blank image for each row keeps records from adding up between rows, and the first
        // row shows that a blank image counts as 0.
        RomImage image = blankImage();
        const ChannelRecord stored = encodeChannel(entered(150.0, 150.0, V_5K), V_5K);
        // Bank 0 fills from its last channel down and bank 1 from its first one up. With 7
        // records, channels 0 to 10 stay blank, so a count that stops at the first empty channel
        // would give 0.
        for (int i = 0; i < c.bank0; ++i) writeRecord(image, 17 - i, stored);
        for (int i = 0; i < c.bank1; ++i) writeRecord(image, 18 + i, stored);
        EXPECT_EQ(countStoredChannels(image, c.twoBanks), c.count) << c.name;
        EXPECT_EQ(view(storedCountText(c.count)), c.text) << c.name;
    }
}

}  // namespace
