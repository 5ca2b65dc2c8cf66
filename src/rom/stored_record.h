// A stored channel's frequencies as shown and as entered, and the record CH STORE would
// write for the values a channel shows, so a listing can tell which stored bytes those
// values explain and an import can take a shown frequency back.
#pragma once

#include "rom/channel_work.h"
#include "rom/image.h"
#include "rom/synthesizer.h"

namespace rom {

// One half of a channel: the frequency the CH DATA screen shows for its dividers, and the
// grid frequency whose entry finds those same dividers (0.0 when no entry finds them).
// With 2.5 kHz a pair may tune a few hundred hertz off the grid, so the two can differ.
struct HalfFrequency {
    double shown = 0.0;
    double grid = 0.0;
};
HalfFrequency receiveFrequencyOf(const ChannelWork& decoded, const SynthesizerSettings& synth);
HalfFrequency transmitFrequencyOf(const ChannelWork& decoded, const SynthesizerSettings& synth);

// The frequency an entry of `given` stands for: the grid frequency whose dividers are shown
// as `given` (to the five decimals the screen shows), or `given` itself.
double gridFrequencyShownAs(double given, bool receive, const SynthesizerSettings& synth);

// From a decoded channel, only what the CH DATA screen shows is taken: the dividers are
// those of the grid frequencies that store them (else worked out again from the shown
// frequencies), an UNDEFINED half counts as no frequency, and nothing is kept from the
// record as read (no spare flag, no undecodable half). An empty channel gives the
// start-up pattern of a record.
ChannelRecord recordForShownValues(const ChannelWork& shown, const SynthesizerSettings& synth);

}  // namespace rom
