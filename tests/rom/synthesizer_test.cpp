// The divider arithmetic against the worked figures: grid, fixed-step dividers,
// the 2.5 kHz search and the limits of what a record can hold.
#include "rom/synthesizer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

using namespace rom;
using enum rom::ChannelStep;

// The receive oscillator runs above the channel here: 150.0 + 44.95 = 194.95 MHz. The gap flag
// limits the main divider to 65535.
constexpr SynthesizerSettings V_RANGE{.step = KHZ_5,
                                      .ifFrequency = 44.95,
                                      .lowSideInjection = false,
                                      .dividerGap = true,
                                      .vRange = true};
// Here the oscillator runs below the channel, 450.0125 - 44.95 = 405.0625 MHz, so a receive
// frequency under 44.95 gives a negative value.
constexpr SynthesizerSettings U_RANGE{.step = KHZ_6_25,
                                      .ifFrequency = 44.95,
                                      .lowSideInjection = true,
                                      .dividerGap = false,
                                      .vRange = false};

// A decimal such as 145.0125 has no exact double and may come out slightly below its grid point,
// hence the 1 Hz allowance. Zero passes as a grid point, so refusing it as a frequency has to
// happen elsewhere, as checkChannel does.
TEST(StepGrid, AcceptsGridPointsAndTheirDoublesJustBelow) {
    struct Case {
        const char* name;
        double f;
        ChannelStep step;
        bool onGrid;
    } cases[] = {
        {"145.0125 on 12.5 kHz", 145.0125, KHZ_12_5, true},
        {"145.0125 on 6.25 kHz", 145.0125, KHZ_6_25, true},
        {"145.0125 off 5 kHz", 145.0125, KHZ_5, false},
        {"150.0025 off 5 kHz", 150.0025, KHZ_5, false},
        {"150.0025 on 2.5 kHz", 150.0025, KHZ_2_5, true},
        {"150.001 off 2.5 kHz", 150.001, KHZ_2_5, false},
        {"450.00625 on 6.25 kHz", 450.00625, KHZ_6_25, true},
        {"450.003125 off 6.25 kHz", 450.003125, KHZ_6_25, false},
        {"150.0 on 5 kHz", 150.0, KHZ_5, true},
        {"1000.0 on 5 kHz", 1000.0, KHZ_5, true},
        {"150.0125 off 25 kHz", 150.0125, KHZ_25, false},
        {"150.025 on 25 kHz", 150.025, KHZ_25, true},
        {"0 is on every grid", 0.0, KHZ_5, true},
        // 1 Hz below a grid point counts as on it; 2 Hz does not.
        {"1 Hz below 150.0 on 5 kHz", 149.999999, KHZ_5, true},
        {"2 Hz below 150.0 off 5 kHz", 149.999998, KHZ_5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isOnStepGrid(c.f, c.step), c.onGrid) << c.name;
}

TEST(StepGrid, HugeOrBrokenValuesDoNotOverflow) {
    // Only the sanitizer build sees an out-of-range conversion; here they must just answer.
    EXPECT_FALSE(isOnStepGrid(1.0e12, KHZ_5));
    EXPECT_FALSE(isOnStepGrid(std::numeric_limits<double>::infinity(), KHZ_5));
    // NaN compares false with everything, so it needs a defined answer of its own before any
    // conversion to an integer.
    EXPECT_TRUE(isOnStepGrid(std::numeric_limits<double>::quiet_NaN(), KHZ_5));  // reads as 0
}

// Compared as bits because a decimal literal would hide the difference: 0.00625f rounds to
// 0x3BCCCCCD, one above the value required here. A divisor slightly too small makes the quotient
// slightly too large, which survives truncation.
TEST(StepDivisor, SinglePrecisionValuesJustBelowTheSteps) {
    struct Case {
        ChannelStep step;
        std::uint32_t bits;
    } cases[] = {
        {KHZ_5, 0x3BA3D70A}, {KHZ_6_25, 0x3BCCCCCC}, {KHZ_12_5, 0x3C4CCCCC}, {KHZ_25, 0x3CCCCCCC}};
    for (const Case& c : cases) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(stepDivisor(c.step)), c.bits)
            << stepFacts(c.step).khzText;
    }
}

// 194.95 / 0.005 is 38990, and 405.0625 / 0.00625 is 64810. For a receive frequency of 0 on U the
// quotient lies at or just past -7192; rounding down instead of toward zero could turn it into
// -7193.
TEST(MainDivider, FixedStepsInBothRanges) {
    struct Case {
        const char* name;
        double f;
        ChannelStep step;
        std::int32_t n;
    } cases[] = {
        {"V receive 150.0 at 5 kHz", oscillatorFrequency(150.0, V_RANGE), KHZ_5, 38990},
        {"V transmit 150.0 at 5 kHz", 150.0, KHZ_5, 30000},
        {"U receive 450.0125 at 6.25 kHz", oscillatorFrequency(450.0125, U_RANGE), KHZ_6_25, 64810},
        {"U transmit 450.0125 at 6.25 kHz", 450.0125, KHZ_6_25, 72002},
        // A divisor at or above the nominal step would make these one short.
        {"transmit 145.0125 at 12.5 kHz", 145.0125, KHZ_12_5, 11601},
        {"transmit 150.025 at 25 kHz", 150.025, KHZ_25, 6001},
        {"transmit 0.00625 at 6.25 kHz", 0.00625, KHZ_6_25, 1},
        {"U receive 0 truncates toward zero", oscillatorFrequency(0.0, U_RANGE), KHZ_6_25, -7192},
    };
    for (const Case& c : cases) EXPECT_EQ(mainDivider(c.f, c.step), c.n) << c.name;
    EXPECT_DOUBLE_EQ(oscillatorFrequency(450.0125, U_RANGE), 405.0625);
    EXPECT_DOUBLE_EQ(oscillatorFrequency(150.0, V_RANGE), 194.95);
}

TEST(SearchDividers, FixedPairsSearchedPairsAndNoPair) {
    struct Case {
        const char* name;
        double f;
        DividerPair expected;
    } cases[] = {
        // 190957499 Hz is one below a multiple of 7500: the pair takes the next N.
        {"146.0075 receive: 7.5 kHz pair", oscillatorFrequency(146.0075, V_RANGE), {1680, 25461}},
        {"150.0 receive: 5 kHz pair", oscillatorFrequency(150.0, V_RANGE), {2520, 38990}},
        {"150.00625 receive: 6.25 kHz pair",
         oscillatorFrequency(150.00625, V_RANGE),
         {2016, 31193}},
        {"150.015 transmit: 5 kHz before 7.5 kHz", 150.015, {2520, 30003}},
        {"150.0025 receive: searched", oscillatorFrequency(150.0025, V_RANGE), {1958, 30295}},
        {"166.3425 receive: searched, 185 Hz off",
         oscillatorFrequency(166.3425, V_RANGE),
         {2570, 43097}},
        // R 2568 gives the same single-precision error later: the first one keeps it.
        {"136.0425 receive: equal errors keep the smallest R",
         oscillatorFrequency(136.0425, V_RANGE),
         {1284, 18444}},
        {"169.2525 receive: best is 2.4 kHz off", oscillatorFrequency(169.2525, V_RANGE), {0, 0}},
    };
    // A pair of two zeros means no divider pair was close enough; callers must test for it before
    // dividing by the reference.
    for (const Case& c : cases) {
        const DividerPair got = searchDividers(c.f);
        EXPECT_EQ(got.reference, c.expected.reference) << c.name;
        EXPECT_EQ(got.main, c.expected.main) << c.name;
    }
}

TEST(SearchDividers, SearchedPairNeverFallsBelowTheFrequency) {
    // N gets one added before truncation, so N x ref lies at or above f within 500 Hz.
    for (double f : {194.9525, 211.2925, 200.0025, 180.1175}) {
        const DividerPair pair = searchDividers(f);
        ASSERT_NE(pair.main, 0) << f;
        // Rebuilds the frequency in MHz from the pair, so the check does not depend on how the
        // search measured its error. The factor 1e6 below turns the difference into hertz.
        const double made = pair.main * (12.6 / pair.reference);
        EXPECT_GE(made, f) << f;
        EXPECT_LE((made - f) * 1e6, 500.0) << f;
    }
}

TEST(SearchDividers, NegativeFrequencyStaysDefined) {
    // A blank U-range receive entry with the 2.5 kHz step (only from a read image).
    const DividerPair pair = searchDividers(oscillatorFrequency(0.0, U_RANGE));
    // Just the outcome that matters is pinned: whatever pair comes back for -44.95 MHz, its main
    // divider must not be taken as one a record can hold.
    EXPECT_FALSE(dividerFitsRecord(pair.main, false));
}

// Without the gap the limit is 131071, the largest 17-bit number; with it the limit is 65535. V
// receive at 300 MHz needs 344.95 / 0.005 = 68990 and U transmit at 1000 MHz needs 160000, so both
// fail. Zero and negative dividers are refused too.
TEST(DividerFitsRecord, SeventeenBitsLessTheGap) {
    struct Case {
        const char* name;
        std::int32_t n;
        bool gap;
        bool fits;
    } cases[] = {
        {"V 65535", 65535, true, true},
        {"V 65536", 65536, true, false},
        {"U 65536", 65536, false, true},
        {"U 131071", 131071, false, true},
        {"U 131072", 131072, false, false},
        {"V 300 MHz receive at 5 kHz", mainDivider(oscillatorFrequency(300.0, V_RANGE), KHZ_5),
         true, false},
        {"U 1000 MHz transmit at 6.25 kHz", mainDivider(1000.0, KHZ_6_25), false, false},
        {"zero", 0, false, false},
        {"U receive below the IF", mainDivider(oscillatorFrequency(10.0, U_RANGE), KHZ_6_25), false,
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(dividerFitsRecord(c.n, c.gap), c.fits) << c.name;
}

// Converting a NaN or a double outside the integer range is undefined in C++, so the function must
// sort these out first: large values go to the nearest limit and NaN to 0.
TEST(TruncateToInt32, TowardZeroAndSaturating) {
    EXPECT_EQ(truncateToInt32(2.9), 2);
    EXPECT_EQ(truncateToInt32(-2.9), -2);
    EXPECT_EQ(truncateToInt32(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(truncateToInt32(-1e20), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(truncateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
