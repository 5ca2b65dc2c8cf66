// The channel steps and every fact each one carries, in one table: its grid, its text in
// kHz, the synthesizer's divisor for it, the code header byte 2 marks it with, its labels.
// A fixed step's reference divider, and with it the header code, is worked out here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rom/text.h"

namespace rom {

// The synthesizer's reference oscillator. A fixed step is it divided by a whole R, which
// header bytes 1 (high) and 2 (low) hold as 4 x R.
inline constexpr std::int32_t SYNTH_REFERENCE_HZ = 12600000;

// R for a step the reference divides exactly (every step but 2.5 kHz, and 7.5 kHz).
constexpr std::int32_t referenceDivider(std::int32_t stepHz) {
    return SYNTH_REFERENCE_HZ / stepHz;
}
// Header bytes 1 and 2 of a fixed step, as one word; 4 x R stays below 65536 for them all.
constexpr std::uint16_t refDividerWord(std::int32_t stepHz) {
    return static_cast<std::uint16_t>(4 * referenceDivider(stepHz));
}

enum class ChannelStep : std::uint8_t { KHZ_2_5, KHZ_5, KHZ_6_25, KHZ_12_5, KHZ_25 };

struct StepFacts {
    ChannelStep step;
    std::int32_t gridHz;
    std::string_view khzText;  // as messages and the profile write it
    // Single precision MHz just below the nominal step, so a truncated quotient is not one
    // short on the grid; 0 for 2.5 kHz, whose dividers are searched per channel.
    std::uint32_t divisorBits;
    std::uint8_t headerCode;  // header byte 2
    Text6 editorLabel;        // in the MINIMUM CH STEP box; blanks where no box offers it
    Text6 restoredLabel;      // as the restore after DATA READ shows it
};

// A fixed step's facts: byte 2 marks it with the low byte of its reference divider word.
constexpr StepFacts fixedStep(ChannelStep step, std::int32_t gridHz, std::string_view khzText,
                              std::uint32_t divisorBits, Text6 editorLabel, Text6 restoredLabel) {
    return {step,
            gridHz,
            khzText,
            divisorBits,
            static_cast<std::uint8_t>(refDividerWord(gridHz) & 0xFF),
            editorLabel,
            restoredLabel};
}

// 2.5 kHz divides the reference per channel, so byte 2 only marks it, with 0x01.
// The 6.25 kHz text is right-aligned after a restore, one column off the step box's.
inline constexpr std::array<StepFacts, 5> CHANNEL_STEPS = {{
    {ChannelStep::KHZ_2_5, 2500, "2.5", 0, 0x01, text6("  2.5 "), text6("  2.5 ")},
    fixedStep(ChannelStep::KHZ_5, 5000, "5", 0x3BA3D70A, text6("  5   "), text6("  5   ")),
    fixedStep(ChannelStep::KHZ_6_25, 6250, "6.25", 0x3BCCCCCC, text6(" 6.25 "), text6("  6.25")),
    fixedStep(ChannelStep::KHZ_12_5, 12500, "12.5", 0x3C4CCCCC, SIX_BLANKS, text6(" 12.5 ")),
    fixedStep(ChannelStep::KHZ_25, 25000, "25", 0x3CCCCCCC, SIX_BLANKS, text6("  25  ")),
}};

constexpr const StepFacts& stepFacts(ChannelStep step) {
    return CHANNEL_STEPS.at(static_cast<std::size_t>(step));
}

// The header codes radios and stored images know each step by.
static_assert(stepFacts(ChannelStep::KHZ_2_5).headerCode == 0x01);
static_assert(stepFacts(ChannelStep::KHZ_5).headerCode == 0x60 && refDividerWord(5000) == 0x2760);
static_assert(stepFacts(ChannelStep::KHZ_6_25).headerCode == 0x80 &&
              refDividerWord(6250) == 0x1F80);
static_assert(stepFacts(ChannelStep::KHZ_12_5).headerCode == 0xC0 &&
              refDividerWord(12500) == 0x0FC0);
static_assert(stepFacts(ChannelStep::KHZ_25).headerCode == 0xE0 && refDividerWord(25000) == 0x07E0);

// With 2.5 kHz the synthesizer's reference divider is chosen per channel.
constexpr bool dividersPerChannel(ChannelStep step) {
    return step == ChannelStep::KHZ_2_5;
}

// The step whose header code byte 2 holds; none for any other byte.
std::optional<ChannelStep> stepOfHeaderCode(std::uint8_t byte2);
// The step given in kHz ("2.5", 6.25), or none.
std::optional<ChannelStep> stepOfKhz(double khz);

}  // namespace rom
