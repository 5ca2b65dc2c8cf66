// A frequency as the screen shows it: the worked figures, and the text against printf's
// own "%.5f" over values printf rounds in every way (halfway-looking decimals on either
// side of their half, exact binary halves, any magnitude), with the number it stands for.
#include "rom/shown_frequency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

using rom::frequencyAsShown;

std::string printfText(double mhz) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", mhz);
    return text;
}

std::string shownText(double mhz) {
    return frequencyAsShown(mhz).text().data();
}

TEST(ShownFrequency, WorkedFiguresShowAsPrintfShowsThem) {
    struct Case {
        const char* name;
        double mhz;
        const char* text;
    };
    const Case cases[] = {
        {"on the 12.5 kHz grid, just below in doubles", 145.0125, "145.01250"},
        {"on the 2.5 kHz grid, just below in doubles", 146.0075, "146.00750"},
        {"two digits before the point", 45.5, "45.50000"},
        {"zero", 0.0, "0.00000"},
        {"negative zero keeps its sign", -0.0, "-0.00000"},
        {"the last 10 Hz below 1 GHz", 999.99999, "999.99999"},
        {"halfway-looking, its double above the half", 146.012345, "146.01235"},
        {"halfway-looking, its double below the half", 146.012305, "146.01230"},
        {"an exact half goes to even, down", 145.015625, "145.01562"},
        {"an exact half goes to even, up", 145.046875, "145.04688"},
        {"a carry through every digit", 999.999995, "1000.00000"},
        {"negative", -45.500005, "-45.50001"},
        {"a negative value shown as zero", -1e-7, "-0.00000"},
        {"the smallest step shown", 0.000005, "0.00001"},
        {"the largest shown", rom::LARGEST_SHOWN_MHZ, "10000000000.00000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printfText(c.mhz), c.text) << c.name;
        EXPECT_EQ(shownText(c.mhz), c.text) << c.name;
    }
}

// Every text is printf's, and mhz() is the double that text reads as.
testing::AssertionResult asPrintf(double mhz) {
    const std::string expected = printfText(mhz);
    const rom::ShownFrequency shown = frequencyAsShown(mhz);
    const std::string text = shown.text().data();
    if (text != expected || shown.mhz() != std::strtod(expected.c_str(), nullptr)) {
        return testing::AssertionFailure() << std::hexfloat << mhz << " shows as " << text << " ("
                                           << shown.mhz() << "), printf: " << expected;
    }
    return testing::AssertionSuccess();
}

TEST(ShownFrequency, TextIsPrintfsOverALargeSweep) {
    constexpr double UNITS = 1e5;
    // Every 10 Hz step to 2 MHz and its halfway-looking neighbour, each with the doubles
    // either side: the halves are where a rounding goes wrong.
    for (long long k = 0; k < 200'000; ++k) {
        for (const double v :
             {static_cast<double>(k) / UNITS, static_cast<double>(10 * k + 5) / 1e6}) {
            for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e9)}) {
                ASSERT_TRUE(asPrintf(w));
                ASSERT_TRUE(asPrintf(-w));
            }
        }
    }
    std::mt19937_64 random(20240611);
    // The same at random 10 Hz steps to 1 GHz.
    std::uniform_int_distribution<long long> step(0, 100'000'000);
    for (int i = 0; i < 300'000; ++i) {
        const double v = static_cast<double>(10 * step(random) + 5) / 1e6;
        ASSERT_TRUE(asPrintf(v));
        ASSERT_TRUE(asPrintf(std::nextafter(v, 0.0)));
        ASSERT_TRUE(asPrintf(std::nextafter(v, 1e9)));
    }
    // Exact binary halves of the fifth decimal (odd sixty-fourths), which printf rounds to
    // even, across the whole range a record shows.
    for (int whole = 0; whole <= 1000; ++whole) {
        for (int j = 1; j < 64; j += 2) ASSERT_TRUE(asPrintf(whole + j / 64.0));
    }
    // Any double of any magnitude the text holds, either sign.
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-40, 32);  // below the largest shown
    for (int i = 0; i < 300'000; ++i) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        ASSERT_TRUE(asPrintf(i % 2 == 0 ? v : -v));
    }
}

TEST(ShownFrequency, FrequenciesAreTheSameWhereTheyShowTheSameNumber) {
    struct Case {
        const char* name;
        double a, b;
        bool same;
    };
    const Case cases[] = {
        {"one shown value", 146.012345, 146.01235, true},
        {"either side of a half", 146.012345, 146.012305, false},
        {"10 Hz apart", 145.0125, 145.01251, false},
        {"a few hertz apart, one shown value", 145.012501, 145.012504, true},
        {"zero and negative zero", 0.0, -0.0, true},
        {"zero and a negative value shown as zero", 0.0, -1e-7, true},
        {"the sign", 45.5, -45.5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frequencyAsShown(c.a) == frequencyAsShown(c.b), c.same) << c.name;
    }
}

// Nothing a double holds is left without a text or runs the arithmetic out of range.
TEST(ShownFrequency, BeyondTheLargestIsShownAsTheLargest) {
    const double beyond[] = {1e11, 1e300, std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double v : beyond) {
        EXPECT_EQ(shownText(v), "10000000000.00000") << v;
        EXPECT_EQ(shownText(-v), "-10000000000.00000") << v;
        EXPECT_EQ(frequencyAsShown(v).mhz(), rom::LARGEST_SHOWN_MHZ) << v;
        // A tone from a file may be as large: it counts as the largest too, never a cast
        // past what the count holds.
        EXPECT_EQ(rom::shownUnits(v, rom::TONE_DECIMALS), 100000000000) << v;
        EXPECT_EQ(rom::shownUnits(-v, rom::TONE_DECIMALS), -100000000000) << v;
    }
}

}  // namespace
