// A frequency as the CH DATA screen shows it: five decimals (10 Hz), rounded as printf's
// %8.5lf rounds the double's exact value. The screen, the dump, the profile and the lists'
// comparisons all take it from here, so they can never read a frequency differently.
#pragma once

#include <array>
#include <cstdint>

namespace rom {

// Far past any frequency a record can hold or an entry accepts; a larger magnitude (or
// not a number) is shown as this one, so every value has a text that fits.
inline constexpr double LARGEST_SHOWN_MHZ = 1e10;

// "-10000000000.00000" and a NUL.
using FrequencyText = std::array<char, 20>;

struct ShownFrequency {
    // The number shown, in units of its last decimal (10 Hz).
    std::int64_t tensOfHertz = 0;
    // printf's sign, which a negative value shown as 0.00000 keeps.
    bool negative = false;

    // The double nearest the decimal shown; a zero has no sign.
    double mhz() const;
    // printf's "%.5f" text, without padding.
    FrequencyText text() const;
    // Whether two frequencies show the same number (0.00000 and -0.00000 do).
    friend bool operator==(const ShownFrequency& a, const ShownFrequency& b) {
        return a.tensOfHertz == b.tensOfHertz;
    }
};

ShownFrequency frequencyAsShown(double mhz);

// Any value as the screen shows it with `decimals` decimals (a tone: one, %6.1f), in units
// of its last decimal, rounded from the double's exact value as printf rounds it: an exact
// half to even, the sign kept apart; a magnitude past LARGEST_SHOWN_MHZ (or not a number)
// counts as that one. The rounding frequencyAsShown makes too.
inline constexpr int FREQUENCY_DECIMALS = 5;
inline constexpr int TONE_DECIMALS = 1;
std::int64_t shownUnits(double value, int decimals);

}  // namespace rom
