// The divider arithmetic of the radio's synthesizer: grid test, fixed-step main
// dividers and the 2.5 kHz reference/main divider search on a 12.6 MHz reference.
#include "rom/synthesizer.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace rom {

namespace {

constexpr double HZ_PER_MHZ = 1000000.0;

struct FixedPair {
    std::uint32_t stepHz;
    std::int32_t reference;
};
constexpr FixedPair fixedPair(std::int32_t stepHz) {
    return {static_cast<std::uint32_t>(stepHz), referenceDivider(stepHz)};
}
// Steps a 12.6 MHz reference divides to exactly; tried before any search.
constexpr std::array<FixedPair, 3> FixedPairs = {
    {fixedPair(5000), fixedPair(6250), fixedPair(7500)}};
static_assert(FixedPairs[0].reference == 2520);
static_assert(FixedPairs[1].reference == 2016);
static_assert(FixedPairs[2].reference == 1680);

constexpr std::int32_t FIRST_SEARCHED_REFERENCE = 1260;
constexpr std::int32_t LAST_SEARCHED_REFERENCE = 2570;
constexpr float INITIAL_ERROR_HZ = 5000.0F;
constexpr float LARGEST_ACCEPTED_ERROR_HZ = 500.0F;

}  // namespace

std::int32_t truncateToInt32(double x) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (std::isnan(x)) return 0;
    if (x <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (x >= highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);  // truncates toward zero
}

bool isOnStepGrid(double f, ChannelStep step) {
    const std::int32_t g = stepFacts(step).gridHz;
    const std::int32_t r = truncateToInt32(f * HZ_PER_MHZ) % g;
    // g - 1 accepts a frequency whose double lies just below its grid point.
    return r == 0 || r == g - 1;
}

double oscillatorFrequency(double rxFrequency, const SynthesizerSettings& synth) {
    return synth.lowSideInjection ? rxFrequency - synth.ifFrequency
                                  : rxFrequency + synth.ifFrequency;
}

float stepDivisor(ChannelStep step) {
    return std::bit_cast<float>(stepFacts(step).divisorBits);
}

std::int32_t mainDivider(double f, ChannelStep step) {
    return truncateToInt32(f / static_cast<double>(stepDivisor(step)));
}

DividerPair searchDividers(double f) {
    float best = INITIAL_ERROR_HZ;
    DividerPair result{};

    // The remainder is taken unsigned, as the radio's tool did; the signed truncation
    // first keeps a negative frequency defined (it wraps, and finds nothing storable).
    const auto hz = static_cast<std::uint32_t>(truncateToInt32(f * HZ_PER_MHZ));
    for (const FixedPair& pair : FixedPairs) {
        const std::uint32_t r = hz % pair.stepHz;
        if (r == 0 || r == pair.stepHz - 1) {
            const std::uint32_t n = hz / pair.stepHz + (r == 0 ? 0U : 1U);
            return {pair.reference, static_cast<std::int32_t>(n)};
        }
    }

    for (std::int32_t r = FIRST_SEARCHED_REFERENCE; r <= LAST_SEARCHED_REFERENCE; ++r) {
        const double ref = SYNTH_REFERENCE_MHZ / static_cast<double>(r);
        // One added, not a half: N x ref never falls below f.
        const std::int32_t n = truncateToInt32(f / ref + 1.0);
        const auto error = static_cast<float>(
            std::fabs(static_cast<double>(n) * ref * HZ_PER_MHZ - f * HZ_PER_MHZ));
        if (error < best) {  // strict: the smallest R keeps an error against later equals
            best = error;
            result = {r, n};
        }
    }
    if (best > LARGEST_ACCEPTED_ERROR_HZ) return {};
    return result;
}

bool dividerFitsRecord(std::int32_t n, bool dividerGap) {
    // The record holds word bits 0-16; the V range's gap bit costs N one of them.
    // N <= 0 names no oscillator frequency (a receive frequency at or below the IF in U).
    const std::int32_t limit = dividerGap ? 65536 : 131072;
    return n > 0 && n < limit;
}

}  // namespace rom
