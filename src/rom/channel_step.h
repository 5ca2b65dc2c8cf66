// The channel steps and every fact each one carries, in one table: its grid, its text in
// kHz, the synthesizer's divisor for it, the code header byte 2 marks it with, its labels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rom/text.h"

namespace rom {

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

// The 6.25 kHz text is right-aligned after a restore, one column off the step box's.
inline constexpr std::array<StepFacts, 5> CHANNEL_STEPS = {{
    {ChannelStep::KHZ_2_5, 2500, "2.5", 0, 0x01, text6("  2.5 "), text6("  2.5 ")},
    {ChannelStep::KHZ_5, 5000, "5", 0x3BA3D70A, 0x60, text6("  5   "), text6("  5   ")},
    {ChannelStep::KHZ_6_25, 6250, "6.25", 0x3BCCCCCC, 0x80, text6(" 6.25 "), text6("  6.25")},
    {ChannelStep::KHZ_12_5, 12500, "12.5", 0x3C4CCCCC, 0xC0, SIX_BLANKS, text6(" 12.5 ")},
    {ChannelStep::KHZ_25, 25000, "25", 0x3CCCCCCC, 0xE0, SIX_BLANKS, text6("  25  ")},
}};

constexpr const StepFacts& stepFacts(ChannelStep step) {
    return CHANNEL_STEPS.at(static_cast<std::size_t>(step));
}

// With 2.5 kHz the synthesizer's reference divider is chosen per channel.
constexpr bool dividersPerChannel(ChannelStep step) {
    return step == ChannelStep::KHZ_2_5;
}

// The step whose header code byte 2 holds; none for any other byte.
std::optional<ChannelStep> stepOfHeaderCode(std::uint8_t byte2);
// The step given in kHz ("2.5", 6.25), or none.
std::optional<ChannelStep> stepOfKhz(double khz);

}  // namespace rom
