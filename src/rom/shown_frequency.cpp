// Five decimals of a frequency, rounded exactly as printf rounds them but worked out in
// integers: rom/ has no stdio, and the number and its text come from one rounding.
#include "rom/shown_frequency.h"

#include <charconv>
#include <cmath>

namespace rom {

namespace {

constexpr double TENS_OF_HERTZ_PER_MHZ = 1e5;

// magnitude in units of 1 / scale, rounded from its exact binary value, an exact half to
// even.
std::int64_t roundedUnits(double magnitude, double scale) {
    // magnitude * scale exactly is p + e; below 2^53 floor(p) and p - floor(p) are exact, and
    // |e| is too small to carry p - floor(p) across one half unless it sits on it.
    const double p = magnitude * scale;
    const double e = std::fma(magnitude, scale, -p);
    const double whole = std::floor(p);
    const double rest = p - whole;
    const bool half = rest == 0.5;
    const bool odd = std::fmod(whole, 2.0) != 0.0;
    const bool up = rest > 0.5 || (half && (e > 0.0 || (e == 0.0 && odd)));
    // Exact: whole is at most 1e15 for a shown frequency.
    return static_cast<std::int64_t>(whole) + (up ? 1 : 0);
}

}  // namespace

ShownFrequency frequencyAsShown(double mhz) {
    double magnitude = std::fabs(mhz);
    if (!(magnitude <= LARGEST_SHOWN_MHZ)) magnitude = LARGEST_SHOWN_MHZ;
    const std::int64_t units = roundedUnits(magnitude, TENS_OF_HERTZ_PER_MHZ);
    const bool negative = std::signbit(mhz);
    return {.tensOfHertz = negative ? -units : units, .negative = negative};
}

std::int64_t shownUnits(double value, int decimals) {
    // Clamped as a frequency is, so that any value (a tone read from a file) has a count.
    double magnitude = std::fabs(value);
    if (!(magnitude <= LARGEST_SHOWN_MHZ)) magnitude = LARGEST_SHOWN_MHZ;
    const std::int64_t units = roundedUnits(magnitude, std::pow(10.0, decimals));
    return std::signbit(value) ? -units : units;
}

double ShownFrequency::mhz() const {
    // Both exact below 2^53, so the quotient is the double nearest the decimal.
    return static_cast<double>(tensOfHertz) / TENS_OF_HERTZ_PER_MHZ;
}

FrequencyText ShownFrequency::text() const {
    constexpr std::int64_t PER_MHZ = static_cast<std::int64_t>(TENS_OF_HERTZ_PER_MHZ);
    const std::int64_t units = tensOfHertz < 0 ? -tensOfHertz : tensOfHertz;
    FrequencyText t{};
    char* at = t.data();
    // The last byte stays for the NUL.
    char* const end = t.data() + t.size() - 1;
    if (negative) *at++ = '-';
    at = std::to_chars(at, end, units / PER_MHZ).ptr;
    *at++ = '.';
    std::int64_t fraction = units % PER_MHZ;
    for (int k = FREQUENCY_DECIMALS - 1; k >= 0; --k) {
        at[k] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return t;
}

}  // namespace rom
