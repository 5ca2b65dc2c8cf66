// A channel as the twelve bytes the radio's ROM holds for it, and the way back;
// and the count of stored channels. Pure: values in, values out.
#pragma once

#include <cstdint>
#include <optional>

#include "rom/channel_work.h"
#include "rom/image.h"
#include "rom/synthesizer.h"
#include "rom/text.h"

namespace rom {

// N laid out for the synthesizer: as is in the U range, with a zero bit 6 in the V range.
std::uint32_t dividerWord(std::int32_t n, bool dividerGap);
std::int32_t dividerFromWord(std::uint32_t word, bool dividerGap);

// Record byte 10: the V range's band window of the receive frequency; 0 in the U range.
std::uint8_t bandCode(double rxFrequency, bool vRange);

// Record byte 11. Bit 0 (receive equals transmit) compares within half the smallest step.
std::uint8_t channelFlags(const ChannelWork& work);

// The record CH STORE writes for the working record. An undefined half (see
// decodeChannel) is written back as it was read, so an untouched record keeps its bytes.
ChannelRecord encodeChannel(const ChannelWork& work, const SynthesizerSettings& synth);

// The working record a stored record loads as. Starts from `previous` because an empty
// record keeps the dividers, and the references change only with the 2.5 kHz step.
// Entry texts become blanks; PRIORITY (channelSwitch[4]) comes back off, for the caller
// that knows the header. A 2.5 kHz half whose reference reads 0, or whose frequency is too
// large to count (roundTo2500Hz), sets rxUndefined or txUndefined with frequency 0.0; a
// tone code no row has is kept as read, with tone 0.0. The record itself is kept in asRead.
ChannelWork decodeChannel(const ChannelRecord& record, const ChannelWork& previous,
                          const SynthesizerSettings& synth);

// A decoded 2.5 kHz frequency put back on its grid (one 100 Hz unit added when off it);
// none when its count of 100 Hz units does not fit 32 bits, as no real channel's does.
std::optional<double> roundTo2500Hz(double f);

// A slot holds a channel when its record's byte 1 is not EMPTY_MARKER.
bool slotStored(const RomImage& rom, int slot);
// Slots that hold a channel; bank 1 only when twoBanks.
int countStoredChannels(const RomImage& rom, bool twoBanks);
// The count as the main menu shows it: "   0  ", "   7  ", "  12  ".
Text6 storedCountText(int count);

}  // namespace rom
