// The record CH STORE would write for the values a channel shows (its frequencies,
// tones and switches), so a listing can tell which stored bytes those values explain.
#pragma once

#include "rom/channel_work.h"
#include "rom/image.h"
#include "rom/synthesizer.h"

namespace rom {

// From a decoded channel, only what the CH DATA screen shows is taken: the dividers are
// worked out again from the frequencies as the entry works them out, an UNDEFINED half
// counts as no frequency, and nothing is kept from the record as read (no spare flag,
// no undecodable half). An empty channel gives the start-up pattern of a record.
ChannelRecord recordForShownValues(const ChannelWork& shown, const SynthesizerSettings& synth);

}  // namespace rom
