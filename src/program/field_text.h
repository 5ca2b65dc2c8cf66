// The texts of a channel's frequency and tone fields, as the CH DATA screen shows them
// while they are not open; the dump and the channel-plan import speak in the same texts.
#pragma once

#include <array>
#include <cstdint>

namespace program {

// Room for any frequency the screen can show (rom::FrequencyText).
using FieldText = std::array<char, 20>;
FieldText frequencyFieldText(double frequency, bool undefined);
FieldText toneFieldText(double tone, std::uint16_t code);

}  // namespace program
