// The synthesizer's divider arithmetic: the step grid, the main divider for the fixed
// steps, and the reference/main divider search of the 2.5 kHz step (12.6 MHz reference).
// Pure: values in, values out.
#pragma once

#include <cstdint>

#include "rom/channel_step.h"

namespace rom {

// The synthesizer's reference oscillator in MHz; the 2.5 kHz step divides it per channel.
inline constexpr double SYNTH_REFERENCE_MHZ = static_cast<double>(SYNTH_REFERENCE_HZ) / 1e6;
static_assert(SYNTH_REFERENCE_MHZ == 12.6);

// What the range and step choices give the channel arithmetic.
struct SynthesizerSettings {
    ChannelStep step = ChannelStep::KHZ_2_5;
    double ifFrequency = 0.0;
    bool lowSideInjection = false;  // U range: oscillator = receive - IF
    bool dividerGap = false;        // V range: a zero bit at bit 6 of the divider word
    bool vRange = false;            // header byte 14 is RANGE_V
};

// x truncated toward zero, saturated at the 32-bit limits (NaN gives 0): a frequency
// times a scale never reaches an out-of-range conversion.
std::int32_t truncateToInt32(double x);

bool isOnStepGrid(double f, ChannelStep step);

// The receive oscillator's frequency for a receive frequency (MHz).
double oscillatorFrequency(double rxFrequency, const SynthesizerSettings& synth);

// The single-precision step divisor (MHz) of a fixed step (not 2.5 kHz).
float stepDivisor(ChannelStep step);

// f / step divisor, truncated toward zero; fixed steps only.
std::int32_t mainDivider(double f, ChannelStep step);

struct DividerPair {
    std::int32_t reference = 0;  // R; 0 with main 0 when no pair came within 500 Hz
    std::int32_t main = 0;       // N

    friend bool operator==(const DividerPair&, const DividerPair&) = default;
};

// The 2.5 kHz step's search: fixed pairs first, then R = 1260..2570.
DividerPair searchDividers(double f);

// True when the record's bits can hold the divider word of n (else the radio would
// tune another frequency than the one entered): 0 < n < 65536 with the gap, < 131072
// without. Ask only for a frequency that is not 0.0; an empty entry has no divider to fit.
bool dividerFitsRecord(std::int32_t n, bool dividerGap);

}  // namespace rom
